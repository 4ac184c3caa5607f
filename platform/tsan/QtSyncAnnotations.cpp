// ThreadSanitizer build only: makes Qt's locks and its cross-thread event
// hand-over visible to the sanitizer.
//
// The distribution's Qt is not built with ThreadSanitizer, so QMutex::lock()
// and unlock() (called out of line by QMutexLocker) and the event queue of
// QCoreApplication::postEvent() synchronise in code the sanitizer never
// sees; every value guarded by a QMutex, and every object handed to another
// thread's event loop, would then be reported as a race. This library is
// linked ahead of QtCore: each function below takes the place of Qt's, calls
// Qt's own, and tells the sanitizer of the happens-before edge it makes
// (release on unlock and on posting, acquire on lock and on delivery).
// It changes no behaviour and is never part of an ordinary build.

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>

namespace {

template <typename F>
F qtEigene(const char *name)
{
    void *f = dlvsym(RTLD_NEXT, name, "Qt_5");
    if (!f)
        f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "QtSyncAnnotations: %s not found in QtCore\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

} // namespace

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto qt = qtEigene<void (*)(QMutex *)>("_ZN6QMutex4lockEv");
    qt(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto qt = qtEigene<bool (*)(QMutex *, int)>("_ZN6QMutex7tryLockEi");
    const bool genommen = qt(this, timeout);
    if (genommen)
        __tsan_acquire(this);
    return genommen;
}

void QMutex::unlock() noexcept
{
    static const auto qt = qtEigene<void (*)(QMutex *)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    qt(this);
}

// The contended paths of the inline QBasicMutex::lock() and unlock().
void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto qt = qtEigene<void (*)(QBasicMutex *)>("_ZN11QBasicMutex12lockInternalEv");
    qt(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto qt = qtEigene<bool (*)(QBasicMutex *, int)>("_ZN11QBasicMutex12lockInternalEi");
    const bool genommen = qt(this, timeout);
    if (genommen)
        __tsan_acquire(this);
    return genommen;
}

void QBasicMutex::unlockInternal() noexcept
{
    static const auto qt = qtEigene<void (*)(QBasicMutex *)>("_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    qt(this);
}

// An event posted in one thread is delivered in the receiver's thread: what
// the poster wrote before posting is visible to the handler.
void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    static const auto qt = qtEigene<void (*)(QObject *, QEvent *, int)>(
        "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    __tsan_release(event);
    qt(receiver, event, priority);
}

bool QCoreApplication::notifyInternal2(QObject *receiver, QEvent *event)
{
    static const auto qt = qtEigene<bool (*)(QObject *, QEvent *)>(
        "_ZN16QCoreApplication15notifyInternal2EP7QObjectP6QEvent");
    __tsan_acquire(event);
    return qt(receiver, event);
}
