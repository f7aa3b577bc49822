#pragma once
// The task window: the base of every window opened from the main window's
// menus and shortcut labels, or by another task window (frmPartyInfo,
// frmJournalVoucher, frmUser, ...). Not for the start-up, log-on and main
// windows, the report viewer or the About box.
//
// A task window is a fixed-size, borderless child window of the main
// window's MDI area (core/Chrome.h), with a close image (imgCancel) and a
// minimise image (imgMinimize) of its own. Each window class exists once per
// run, created on first use:
//
//   class frmUser : public TaskWindowOf<frmUser> {
//       Q_OBJECT
//       friend TaskWindowOf<frmUser>;
//       frmUser();                                 // builds the controls
//   public:
//       QFrame* FrameNewUser;
//       QLabel* lblNewUser;
//       ...
//       void Form_Load() override;                 // CenterFrame, SetTitleLabel, presets
//       void Form_Activate() override;             // e.g. refill the lists
//
//       // Window-level variables are static members: they keep their
//       // values for the whole run, across unloads.
//       static inline QString LoadedPartyCode;
//   };
//
//   // A menu handler: presets, then show modeless and bring to the front.
//   frmUser::instance()->lblNewUser->setText(QStringLiteral("NEW USER"));
//   frmUser::instance()->Show();
//
// Life cycle:
//  - instance() creates the window the first time any code touches it: the
//    constructor builds the controls, then the window joins the MDI area
//    (hidden), its layout is applied (ApplyLayout: SetFormLayout with
//    imgCancel) and Form_Load runs.
//  - Show() shows it modeless and brings it to the front; Form_Activate runs
//    whenever it becomes the active window (the first show included, a click
//    on it from another child window, or a return to the main window from
//    another window of the program such as a report viewer; not a return
//    from a message box).
//  - Hide() hides it: it stays loaded with every value, and the next Show()
//    does not load it again.
//  - Unload() (the close image, or a Cancel that unloads) asks
//    Form_QueryUnload, runs Form_Unload and deletes the widget: the next
//    instance() builds and loads a fresh one. The class's static members,
//    and the minimise flag WasMinimized, keep their values.
//  - imgMinimize minimises the window with a border and its ShortCaption;
//    restoring it brings back the borderless layout (Form_Resize).

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMdiSubWindow;

// The close and minimise images of a task window: small pictures that act
// on a click.
class ChromeImage : public QLabel {
    Q_OBJECT
public:
    enum Kind { Close, Minimize };
    ChromeImage(Kind kind, QWidget* parent);
    Kind kind() const { return kind_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Kind kind_;
    bool pressed_ = false;
    bool hover_ = false;
};

class TaskWindow : public QWidget {
    Q_OBJECT
public:
    ~TaskWindow() override;

    ChromeImage* imgCancel;
    ChromeImage* imgMinimize;

    // Set by the minimise image; kept for the whole run, across unloads.
    bool& WasMinimized;
    // The caption of the minimised window (each window names its own).
    QString ShortCaption;

    // The window caption (setWindowTitle) is the caption of its child window
    // too: it shows while the window is minimised.

    // Shows the window modeless and brings it to the front, with the focus
    // in FirstBox() when the window names one.
    void Show();
    // Hides the window; it stays loaded and keeps its values.
    void Hide();
    // Unloads the window unless Form_QueryUnload refuses; returns whether it
    // was unloaded. The widget is deleted once the current handler returns.
    bool Unload();
    // False once the window is unloaded (the widget is on its way out).
    bool isLoaded() const { return !unloaded_; }

    // The child window of the MDI area that holds this window (null when no
    // main window has registered an area: then the window stands alone).
    QMdiSubWindow* subWindow() const;
    // The widget whose place and size the layout sets: the child window, or
    // the window itself when it stands alone.
    QWidget* outerWidget();

    // The window's height in twips: Chrome::FormHeight, or what the window
    // set for an outer frame too tall for it (FormHeightFor), before its
    // layout is first applied.
    int formHeight() const { return formHeight_; }
    void setFormHeight(int twips);

    // Hooks of the window, in the order of its life.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Return false to refuse the unload (the window stays as it is).
    virtual bool Form_QueryUnload() { return true; }
    virtual void Form_Unload() {}
    // The box Show() puts the focus in: the first box of the frame shown
    // (the report windows name theirs). None by default: the focus stays
    // where the window had it.
    virtual QWidget* FirstBox() { return nullptr; }
    // The window's layout routine: SetFormLayout with imgCancel. The vehicle
    // register overrides it with SetFormLayoutPlain.
    virtual void ApplyLayout();

    // The chrome's handlers.
    void imgCancel_Click();      // unloads the window
    void imgMinimize_Click();    // minimises it with a border and the short caption
    void Form_Resize();          // after a minimise: borderless again, layout re-applied

    // Borderless (true) or with a sizable border and title (false).
    void setBorderless(bool on);

protected:
    // What a window class keeps for the whole run.
    struct ClassState {
        bool WasMinimized = false;
        QPointer<TaskWindow> instance;
    };
    explicit TaskWindow(ClassState& state);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;

private:
    template <class> friend class TaskWindowOf;
    void load();

    ClassState& class_;
    int formHeight_;   // twips
    QPointer<QMdiSubWindow> sub_;
    bool unloaded_ = false;
    bool inResize_ = false;
};

// The registry of a window class: one instance per run, created on first use.
template <class T>
class TaskWindowOf : public TaskWindow {
public:
    // The window, created and loaded when it does not exist.
    static T* instance()
    {
        ClassState& s = classState();
        if (!s.instance) {
            T* w = new T();
            s.instance = w;
            w->load();
        }
        return static_cast<T*>(s.instance.data());
    }
    // True while the window is loaded.
    static bool exists() { return !classState().instance.isNull(); }

protected:
    TaskWindowOf() : TaskWindow(classState()) {}

private:
    static ClassState& classState()
    {
        static ClassState s;
        return s;
    }
};
