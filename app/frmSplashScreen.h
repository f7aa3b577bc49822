#pragma once
// The start-up window: profile, server and account-year database, then the
// shared connection and the hand-over to the log-on.

#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class frmSplashScreen : public QWidget {
    Q_OBJECT
public:
    // The one start-up window, created on first use.
    static frmSplashScreen* instance();
    static bool exists();
    // Closes and deletes the window; the next instance() loads it again.
    static void unload();

    // What runs after the start-up sequence, in place of showing the log-on
    // window. The program sets it once at start; tests record the hand-over.
    static std::function<void()>& handOver();
    // Milliseconds the progress run lasts (tests shorten it).
    static int& progressMilliseconds();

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

    // Rebuilds the database list from a name source (the server box's step).
    void fillDatabaseList(const std::function<void(const std::function<void(const QString&)>&)>& source);

protected:
    void paintEvent(class QPaintEvent* e) override;

private:
    frmSplashScreen();
    void buildControls();
    void bindFieldRoutines();
    void runProgress();
    static QPointer<frmSplashScreen>& slot();
};

// Opens the shared connection from the start-up window's choices and leaves
// the outcome in ConnectOk.
void ConnectDatabase();
