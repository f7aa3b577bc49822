/*
 * The log-on window: it shows the profile, client code, short code, server and database boxes,
 * fills the database list when the server box is left, and on LOG ON opens the chosen database,
 * runs the progress bar, closes and calls the hand-over routine. It shares run-time state through
 * rt(): ConnectDatabase sets ConnectOk, which cmdLogOnForm_Click reads, and the server address,
 * main title and database name are left there for the next window. The profile and codes must be
 * typed before the server box is left, and a database must be chosen before LOG ON. The flags
 * starting_ and exitRequested_ keep a second log-on, a server-box listing or the progress run from
 * going on after hand-over or exit.
 */
#include "app/frmSplashScreen.h"

#include "app/StartUp.h"
#include "core/data/DbConnection.h"
#include "core/data/Settings.h"
#include "core/forms/Display.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Shared by the field labels, the PRIVACY box and the LOADING caption so they read white and bold
// on the painted dark gradient.
const QString kLabelStyle = QStringLiteral("color: white; font-weight: bold;");

// The font is copied, changed and set back, so only the size changes and the widget's other font
// settings stay.
void setPointSize(QWidget* w, int size)
{
    QFont f = w->font();
    f.setPointSize(size);
    w->setFont(f);
}

} // namespace

// A function-local static, so there is one hand-over for the whole program; it is empty until
// something outside this window sets it, and cmdLogOnForm_Click calls it only when set.
std::function<void()>& frmSplashScreen::handOver()
{
    static std::function<void()> f;
    return f;
}

// The widgets are built before they are bound, and both happen before Form_Load fills the lists.
// With no primary screen the window keeps its default place.
frmSplashScreen::frmSplashScreen()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    setWindowTitle(QStringLiteral("Korvant"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(600, 400);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        // For example, an available area of 1920 x 1040 at the origin has its centre at (959,
        // 519), and the window rect's centre is (299, 199), so the window moves to (660, 320).
        move(area.center() - rect().center());
    }
    buildControls();
    bindFieldRoutines();
    Form_Load();
}

void frmSplashScreen::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    // The large top margin leaves room for the painted title, subtitle and line at y = 88.
    outer->setContentsMargins(48, 104, 48, 24);
    outer->setSpacing(12);

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setStyleSheet(kLabelStyle);
        l->setBuddy(buddy);
        return l;
    };

    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setEditable(true);
    txtClientCode = new QLineEdit(this);
    txtClientCode->setObjectName(QStringLiteral("txtClientCode"));
    txtShortCode = new QLineEdit(this);
    txtShortCode->setObjectName(QStringLiteral("txtShortCode"));
    for (QLineEdit* box : {txtClientCode, txtShortCode}) {
        Events::of(box)->MaxLength = 20;
        // PRIVACY masks with "*", whatever the style's own mask character.
        box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        setPointSize(box, 8);
    }
    chkPrivacy = new QCheckBox(QStringLiteral("PRIVACY"), this);
    chkPrivacy->setObjectName(QStringLiteral("chkPrivacy"));
    chkPrivacy->setStyleSheet(kLabelStyle);
    cmbServer = new QComboBox(this);
    cmbServer->setObjectName(QStringLiteral("cmbServer"));
    cmbServer->setEditable(true);
    // A typed profile or server is taken exactly as typed: the box must not
    // turn "local" into the item "LOCAL" when it is left.
    for (QComboBox* box : {cmbType, cmbServer})
        box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // The code boxes keep the row height whatever size PRIVACY gives their font.
    for (QLineEdit* box : {txtClientCode, txtShortCode})
        box->setFixedHeight(cmbServer->sizeHint().height());
    cmbDataBase = new QComboBox(this);
    cmbDataBase->setObjectName(QStringLiteral("cmbDataBase"));
    // Not editable, so only a name put there by fillDatabaseList can be chosen.
    cmbDataBase->setEditable(false);

    // Labels sit in column 0 and fields span columns 1 and 2, except the short code, which shares
    // its row with PRIVACY in column 2. Column 1 takes the spare width.
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(label(QStringLiteral("PROFILE"), cmbType), 0, 0);
    grid->addWidget(cmbType, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("CLIENT CODE"), txtClientCode), 1, 0);
    grid->addWidget(txtClientCode, 1, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("SHORT CODE"), txtShortCode), 2, 0);
    grid->addWidget(txtShortCode, 2, 1);
    grid->addWidget(chkPrivacy, 2, 2);
    grid->addWidget(label(QStringLiteral("SERVER"), cmbServer), 3, 0);
    grid->addWidget(cmbServer, 3, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("DATABASE"), cmbDataBase), 4, 0);
    grid->addWidget(cmbDataBase, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    // ConnectDatabase saves this caption and puts it back after any waiting text.
    Label1 = new QLabel(QStringLiteral("LOADING"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(kLabelStyle);
    pgbSplashScreen = new QProgressBar(this);
    pgbSplashScreen->setObjectName(QStringLiteral("pgbSplashScreen"));
    pgbSplashScreen->setTextVisible(false);
    pgbSplashScreen->setFixedHeight(14);
    pgbSplashScreen->setValue(0);
    auto* progressRow = new QHBoxLayout();
    progressRow->setSpacing(12);
    progressRow->addWidget(Label1);
    progressRow->addWidget(pgbSplashScreen, 1);
    outer->addLayout(progressRow);

    cmdLogOnForm = new QPushButton(QStringLiteral("LOG ON"), this);
    cmdLogOnForm->setObjectName(QStringLiteral("cmdLogOnForm"));
    cmdExit = new QPushButton(QStringLiteral("EXIT"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdLogOnForm, cmdExit}) {
        b->setMinimumSize(120, 34);
        b->setAutoDefault(false);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cmdLogOnForm);
    buttons->addWidget(cmdExit);
    outer->addLayout(buttons);

    // The codes come before the server: leaving the server box lists the
    // databases that the profile and the codes give.
    setTabOrder(cmbType, txtClientCode);
    setTabOrder(txtClientCode, txtShortCode);
    setTabOrder(txtShortCode, chkPrivacy);
    setTabOrder(chkPrivacy, cmbServer);
    setTabOrder(cmbServer, cmbDataBase);
    setTabOrder(cmbDataBase, cmdLogOnForm);
    setTabOrder(cmdLogOnForm, cmdExit);
}

void frmSplashScreen::bindFieldRoutines()
{
    Bind::combo(cmbType);
    Bind::combo(cmbDataBase);
    Bind::combo(cmbServer);
    // Once starting_ is set, leaving the server box still runs the ordinary field routine but does
    // not list the databases again while the window hands over.
    Events::of(cmbServer)->LostFocus = [this] {
        // Not while the window hands over and goes away.
        if (!starting_)
            cmbServer_LostFocus();
        else
            FieldLostFocus(cmbServer);
    };
    Bind::freeText(txtClientCode);
    Bind::freeText(txtShortCode);
    Events::of(chkPrivacy)->Click = [this] { chkPrivacy_Click(); };
    Events::of(cmdLogOnForm)->Click = [this] { cmdLogOnForm_Click(); };
    Events::of(cmdExit)->Click = [this] { cmdExit_Click(); };
}

void frmSplashScreen::paintEvent(QPaintEvent*)
{
    // The background picture: the firm's colours with the program's name.
    QPainter p(this);
    // A vertical gradient from the lighter colour at the top to the darker one at the bottom fills
    // the whole window before the frame, rule and text are drawn.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(1, 124, 106));
    g.setColorAt(1, QColor(0, 60, 52));
    p.fillRect(rect(), g);
    p.setPen(QColor(255, 255, 255, 60));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawLine(48, 88, width() - 48, 88);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 18, width(), 40), Qt::AlignHCenter, QStringLiteral("KORVANT"));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 58, width(), 24), Qt::AlignHCenter,
               QStringLiteral("Accounts and Spare Parts Software"));
}

void frmSplashScreen::closeEvent(QCloseEvent* e)
{
    // Closing the window from outside (the window manager) leaves the
    // program as the exit button does; nothing is left running unseen.
    e->accept();
    // Setting exitRequested_ here also stops a progress run that is under way.
    cmdExit_Click();
}

void frmSplashScreen::Form_Load()
{
    CheckDisplaySize();
    // The profile list is fixed at three entries with ONLINE first; the server list comes from the
    // settings, and the first server is selected.
    cmbType->clear();
    cmbType->addItems({QStringLiteral("ONLINE"), QStringLiteral("OFFLINE"), QStringLiteral("LOCAL")});
    cmbType->setCurrentIndex(0);
    cmbServer->clear();
    cmbServer->addItems(Settings::serverNames());
    cmbServer->setCurrentIndex(0);
}

// The source calls the sink once for each name. The selection is cleared after each name and again
// at the end, on every path, so the user must pick a database. A settings fault adds its own
// message to the connection-failed text; any other exception is logged and shows only that text.
void frmSplashScreen::fillDatabaseList(const NameSource& source)
{
    cmbDataBase->clear();
    try {
        source([this](const QString& name) {
            cmbDataBase->addItem(name);
            cmbDataBase->setCurrentIndex(-1);
        });
    } catch (const StartUp::SettingsFault& e) {
        // Settings the program refuses: the user is told what to change.
        cmbDataBase->setCurrentIndex(-1);
        MsgCritical(StartUp::ConnectionFailedText + u'\n' + e.message());
    } catch (const std::exception& e) {
        qWarning("database list: %s", e.what());
        cmbDataBase->setCurrentIndex(-1);
        MsgCritical(StartUp::ConnectionFailedText);
    }
    cmbDataBase->setCurrentIndex(-1);
}

void frmSplashScreen::cmbServer_LostFocus()
{
    FieldLostFocus(cmbServer);
    const QString type = cmbType->currentText();
    const QString server = cmbServer->currentText();
    // The address is worked out from the profile, the server name and the previous address, and it
    // is stored before listing, so the listing and ConnectDatabase use the same address.
    rt().ServerAddress = StartUp::serverAddressFor(type, server, rt().ServerAddress);
    const QString address = rt().ServerAddress;
    const QString client = txtClientCode->text();
    const QString shortCode = txtShortCode->text();
    // The lambda captures locals by reference; this is sound because fillDatabaseList calls the
    // source before it returns.
    fillDatabaseList([&](const StartUp::NameSink& sink) {
        StartUp::listDatabases(type, server, address, client, shortCode, sink);
    });
}

void frmSplashScreen::chkPrivacy_Click()
{
    const bool masked = chkPrivacy->isChecked();
    for (QLineEdit* box : {txtClientCode, txtShortCode}) {
        box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        // Masked codes use size 10 and plain codes size 8; the fixed height set in buildControls
        // keeps the row height.
        setPointSize(box, masked ? 10 : 8);
    }
}

void frmSplashScreen::runProgress()
{
    // Shows activity for a moment (StartUp/ProgressMilliseconds); the window
    // repaints and stays responsive. The bar runs over half the window's
    // inner height, one unit at a time.
    const int maximum = qMax(1, contentsRect().height() / 2);
    pgbSplashScreen->setRange(0, maximum);
    pgbSplashScreen->setValue(0);
    QElapsedTimer clock;
    clock.start();
    const qint64 total = Settings::startUpProgressMilliseconds();
    for (int unit = 1; unit <= maximum && !exitRequested_; ++unit) {
        // Worked in qint64, so total times unit cannot overflow an int.
        const qint64 due = total * unit / maximum;
        // Waits in 1 ms sleeps, handling events between them so the window stays responsive.
        // Either loop stops as soon as exit is requested.
        while (clock.elapsed() < due && !exitRequested_) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        if (!isActiveWindow())
            raise();
        pgbSplashScreen->setValue(unit);
        QCoreApplication::processEvents();
    }
}

void frmSplashScreen::cmdLogOnForm_Click()
{
    if (starting_)
        return;   // a second press while the first one is handing over
    // The database name must be checked first, because ConnectDatabase opens whatever name the box
    // shows.
    if (cmbDataBase->currentText().isEmpty()) {
        MsgCritical(StartUp::NoDatabaseText);
        cmbDataBase->setFocus();
        return;
    }
    ConnectDatabase();
    if (!rt().ConnectOk) {
        cmbDataBase->setFocus();
        return;
    }
    const QString name = cmbDataBase->currentText();
    rt().MainTitle = StartUp::mainTitleFor(name);
    rt().DatabaseName = name;

    // Set before the progress run, because its event processing could otherwise let a second press
    // or a server-box listing through.
    starting_ = true;
    show();
    raise();
    activateWindow();
    runProgress();
    // cmdExit_Click has already asked the event loop to end, so the window neither unloads nor
    // hands over.
    if (exitRequested_)
        return;   // the exit button was pressed during the run
    unload();
    if (handOver())
        handOver()();
}

void frmSplashScreen::cmdExit_Click()
{
    // QCoreApplication::exit only ends the event loop once control returns to it; the flag is what
    // stops the wait loops inside runProgress.
    exitRequested_ = true;
    QCoreApplication::exit(0);
}

void ConnectDatabase()
{
    frmSplashScreen* w = frmSplashScreen::instance();
    // Assumed good until the opening fails; cmdLogOnForm_Click reads it straight after this call.
    rt().ConnectOk = true;
    QString error;
    QString message;
    QString notice;
    // While the year is brought up to date, here or on another workstation,
    // the progress row says so and its bar runs; the window repaints but
    // takes no input.
    const QString caption = w->Label1->text();
    Schema::OpeningOptions upgrade;
    // The first time new words arrive, they replace the caption and the range 0 to 0 turns the bar
    // into a busy indicator. User input is left out of the event processing, so the window
    // repaints but takes no clicks.
    upgrade.waiting = [w](const QString& words) {
        if (w->Label1->text() != words) {
            w->Label1->setWordWrap(true);
            w->Label1->setText(words);
            w->pgbSplashScreen->setRange(0, 0);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const bool opened = StartUp::openDatabase(DbConnection::shared(), w->cmbType->currentText(),
                                              w->cmbServer->currentText(), rt().ServerAddress,
                                              w->cmbDataBase->currentText(), &error, &message, upgrade, &notice);
    // Restored only when the waiting text changed it; the bar goes back to a 0 to 100 range at
    // zero.
    if (w->Label1->text() != caption) {
        w->Label1->setWordWrap(false);
        w->Label1->setText(caption);
        w->pgbSplashScreen->setRange(0, 100);
        w->pgbSplashScreen->setValue(0);
    }
    // The technical error goes only to the log, while the user sees the message. When the database
    // opens, a notice, if any, is shown for information.
    if (!opened) {
        qWarning("connection: %s", qPrintable(error));
        rt().ConnectOk = false;
        MsgCritical(message);
        w->cmbDataBase->setFocus();
    } else if (!notice.isEmpty()) {
        MsgInformation(notice);
    }
}
