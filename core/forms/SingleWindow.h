#pragma once
// A top-level window that exists once per run, created on first use and
// deleted by unload(), after which the next instance() loads it again. For
// the start-up and log-on windows; task windows use TaskWindowOf instead.
//
//   class frmLogOn : public QWidget, public SingleWindow<frmLogOn> {
//       friend SingleWindow<frmLogOn>;
//       frmLogOn();
//   ...

#include <QPointer>

template <class T>
class SingleWindow {
public:
    static T* instance()
    {
        if (!slot())
            slot() = new T();
        return slot();
    }
    static bool exists() { return !slot().isNull(); }
    // Hides the window and deletes it once the current handler returns.
    static void unload()
    {
        if (T* w = slot()) {
            slot() = nullptr;
            w->unloading_ = true;
            w->hide();
            w->deleteLater();
        }
    }

protected:
    // True from unload() on: the window is on its way out.
    bool unloading_ = false;

private:
    static QPointer<T>& slot()
    {
        static QPointer<T> p;
        return p;
    }
};
