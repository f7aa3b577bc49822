/*
 * Builds the log-on window (user name, password, a PRIVACY box that masks the name, LOG ON and
 * EXIT) over a painted background, and binds the boxes to the shared event adapter. LogOn checks
 * the name and password with Users::verify, starts the run's session and stores the user type in
 * the run state. It then unloads this window, creates and loads the main window through
 * frmMDIKorvant::instance, shows it and applies the user's rights. Any close of this window other
 * than its own unloading ends the program.
 */
#include "app/frmLogOn.h"

#include "app/Program.h"
#include "app/frmMDIKorvant.h"
#include "core/data/DbConnection.h"
#include "core/data/RunSession.h"
#include "core/data/Users.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QGuiApplication>
#include <QVBoxLayout>

frmLogOn::frmLogOn()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLogOn"));
    setWindowTitle(QStringLiteral("Korvant Zerbano"));
    setFixedSize(460, 260);
    buildControls();
    bindFieldRoutines();
}

void frmLogOn::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    // The 92-pixel top margin keeps the controls below the title and subtitle that paintEvent
    // draws between y 16 and y 76.
    outer->setContentsMargins(40, 92, 40, 22);
    outer->setSpacing(12);

    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        return l;
    };

    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    // The length limits are kept by the event adapter's MaxLength, with the maximums taken from
    // Users.
    Events::of(txtUserName)->MaxLength = Users::LogOnNameMaxLength;
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    Events::of(txtPassword)->MaxLength = Users::LogOnPasswordMaxLength;
    txtPassword->setEchoMode(QLineEdit::Password);
    // The password, and the user name under PRIVACY, masked with "*" whatever
    // the style's own mask character.
    for (QLineEdit* box : {txtUserName, txtPassword})
        box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    chkPrivacy = new QCheckBox(QStringLiteral("PRIVACY"), this);
    chkPrivacy->setObjectName(QStringLiteral("chkPrivacy"));
    chkPrivacy->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(label(QStringLiteral("USER NAME")), 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    grid->addWidget(chkPrivacy, 0, 2);
    grid->addWidget(label(QStringLiteral("PASSWORD")), 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    cmdLogOn = new QPushButton(QStringLiteral("LOG ON"), this);
    cmdLogOn->setObjectName(QStringLiteral("cmdLogOn"));
    cmdExit = new QPushButton(QStringLiteral("EXIT"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdLogOn, cmdExit}) {
        b->setMinimumSize(110, 32);
        // No button becomes the default when focused, so Return in the password box reaches
        // txtPassword_KeyPress, which logs on, instead of pressing a button.
        b->setAutoDefault(false);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cmdLogOn);
    buttons->addWidget(cmdExit);
    outer->addLayout(buttons);

    // The tab order is user name, password, LOG ON, EXIT, then PRIVACY last, even though the check
    // box sits beside the user name.
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdLogOn);
    setTabOrder(cmdLogOn, cmdExit);
    setTabOrder(cmdExit, chkPrivacy);
}

void frmLogOn::bindFieldRoutines()
{
    Bind::freeText(txtUserName);
    // The password box gets its own routines instead of a Bind helper, so that its KeyPress can
    // catch Return and log on.
    auto* password = Events::of(txtPassword);
    password->GotFocus = [this] { TextGotFocus(txtPassword); };
    password->KeyPress = [this](int& key) { txtPassword_KeyPress(key); };
    password->LostFocus = [this] { TextLostFocus(txtPassword); };
    Events::of(chkPrivacy)->Click = [this] { chkPrivacy_Click(); };
    Events::of(cmdLogOn)->Click = [this] { LogOn(); };
    Events::of(cmdExit)->Click = [this] { cmdExit_Click(); };
}

void frmLogOn::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    // The window is centred in the primary screen's available area; without a primary screen it
    // stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    txtUserName->setFocus();
}

void frmLogOn::paintEvent(QPaintEvent*)
{
    // The background picture: the firm's colours with the program's name.
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(1, 124, 106));
    g.setColorAt(1, QColor(0, 60, 52));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 16, width(), 36), Qt::AlignHCenter, QStringLiteral("KORVANT"));
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 54, width(), 22), Qt::AlignHCenter, QStringLiteral("Log on to continue"));
}

void frmLogOn::closeEvent(QCloseEvent* e)
{
    // Closing the window without logging on ends the program, as EXIT does.
    e->accept();
    // When unloading_ is set, the close is this window's own unloading and the program goes on.
    if (!unloading_)
        EndProgram(0);
}

void frmLogOn::txtPassword_KeyPress(int& keyAscii)
{
    // This is set on every key pressed in the password box, before Return is checked.
    rt().SkipAmountFormat = QStringLiteral("YES");
    if (keyAscii == KeyReturn) {
        // Setting the key to 0 consumes the Return so nothing further is done with it.
        keyAscii = 0;
        LogOn();
    }
}

void frmLogOn::chkPrivacy_Click()
{
    const bool masked = chkPrivacy->isChecked();
    txtUserName->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    QFont f = txtUserName->font();
    // The masked name is shown at 10 points and the plain name at 8.
    f.setPointSize(masked ? 10 : 8);
    txtUserName->setFont(f);
}

void frmLogOn::cmdExit_Click()
{
    EndProgram(0);
}

void frmLogOn::LogOn()
{
    // The trimmed name is stored in the run state before the check and stays there whether or not
    // it passes; StartRunSession and ApplyUserRights read it later. The password is passed
    // untrimmed.
    rt().CurrentUserName = txtUserName->text().trimmed();
    std::optional<QString> userType;
    try {
        // An empty result means the name or password was rejected. A DbError means the check could
        // not be made: its message is shown and both boxes keep their text.
        userType = Users::verify(rt().CurrentUserName, txtPassword->text());
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    if (!userType) {
        MsgCritical(InvalidText);
        txtUserName->clear();
        txtPassword->clear();
        txtUserName->setFocus();
        return;
    }
    try {
        // The run's work lines are kept under its session; those of runs that
        // are over are removed here.
        StartRunSession(rt().CurrentUserName);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    // The user type is stored before instance() is called, because MDIForm_Load reads it to decide
    // the common-user lock on the shortcut labels.
    rt().CurrentUserType = *userType;
    unload();
    // The first call creates the main window and runs MDIForm_Load, which can end the program (for
    // example when the database's update stamp does not pass), hence the check that follows.
    frmMDIKorvant* main = frmMDIKorvant::instance();
    if (ProgramEnding())
        return;
    main->show();
    main->raise();
    main->activateWindow();
    // Rights are applied after the window is shown; ApplyUserRights gets the same window again
    // through instance().
    ApplyUserRights();
}
