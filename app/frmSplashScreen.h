#pragma once
// The start-up window: profile, server and account-year database, then the
// shared connection and the hand-over to the log-on.

#include <QPointer>
#include "core/forms/SingleWindow.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class frmSplashScreen : public QWidget, public SingleWindow<frmSplashScreen> {
    Q_OBJECT
public:

    // HAND-OVER: what runs after the start-up sequence, where the log-on
    // window is shown modally. The program sets it once at start; tests
    // record the hand-over.
    static std::function<void()>& handOver();

    QComboBox* cmbType;
    QComboBox* cmbServer;
    QComboBox* cmbDataBase;
    QLineEdit* txtClientCode;
    QLineEdit* txtShortCode;
    QCheckBox* chkPrivacy;
    QProgressBar* pgbSplashScreen;
    QPushButton* cmdLogOnForm;
    QPushButton* cmdExit;
    QLabel* Label1;

    void Form_Load();
    void cmbServer_LostFocus();
    void chkPrivacy_Click();
    void cmdLogOnForm_Click();
    void cmdExit_Click();

    // A name source hands each name to the sink in order and throws when the
    // listing fails part way.
    using NameSource = std::function<void(const std::function<void(const QString&)>& sink)>;
    // Rebuilds the database list from a name source (the server box's step):
    // on failure the names read so far stay and the connection message shows.
    void fillDatabaseList(const NameSource& source);

    // True while the progress run of a successful log-on is going on.
    bool isStarting() const { return starting_; }

protected:
    void paintEvent(class QPaintEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;

private:
    frmSplashScreen();
    void buildControls();
    void bindFieldRoutines();
    void runProgress();
    friend SingleWindow<frmSplashScreen>;

    bool starting_ = false;
    bool exitRequested_ = false;
};

// Opens the shared connection from the start-up window's choices and leaves
// the outcome in ConnectOk; on failure shows the message and puts the focus
// in the database box.
void ConnectDatabase();
