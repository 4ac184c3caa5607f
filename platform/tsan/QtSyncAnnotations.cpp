// ThreadSanitizer build only: makes Qt's locks and its cross-thread
// hand-overs visible to the sanitizer.
//
// The distribution's Qt is not built with ThreadSanitizer, so QMutex::lock()
// and unlock() (called out of line by QMutexLocker) and Qt's event queue
// synchronise in code the sanitizer never sees; every value guarded by a
// QMutex, and every object handed to another thread's event loop, would
// then be reported as a race. This library is linked ahead of QtCore: each
// function below takes the place of Qt's, calls Qt's own, and tells the
// sanitizer of the happens-before edge it makes (release on unlock,
// acquire on lock). It changes no result and is never part of an ordinary
// build; only QtGui's image work runs in the calling thread instead of the
// global thread pool (below).
//
// Only calls that enter QtCore through its symbol table can be taken over:
// QtCore calls its own functions directly (postEvent() and the delivery of
// the events it queued among them), so the wake-up of a caller blocked in
// Qt, the delivery of a queued call and a thread's end go past any function
// taken over here. Those the unit relies on are made visible at the public
// entry our code calls instead: the functor given to
// QMetaObject::invokeMethod() is wrapped in one that tells of its call,
// and a QThread tells of its end through its finished() signal, which
// wait() and isFinished() then take up. What a queued signal carries from
// one thread to another is not covered.

#include <QByteArray>
#include <QMetaType>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QVariant>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

// Exported by the sanitizer's runtime, not declared in its header: the
// calling thread's reads and writes are not recorded in between.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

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

// ---- QMetaObject::invokeMethod() with a functor ----

namespace {

// Wraps the caller's functor: its construction in the calling thread comes
// before the call in the receiver's thread, the call before the return of
// a blocked caller, and both before the deletion, in whichever thread Qt
// drops the last reference.
class AufrufHuelle : public QtPrivate::QSlotObjectBase {
public:
    // WARTENDER: the caller's own key for a blocking call, else null.
    AufrufHuelle(QtPrivate::QSlotObjectBase *innen, void *wartender)
        : QSlotObjectBase(&impl), innen_(innen), wartender_(wartender)
    {
    }

private:
    static void impl(int op, QSlotObjectBase *selbst, QObject *empfaenger, void **args, bool *ret)
    {
        auto *h = static_cast<AufrufHuelle *>(selbst);
        switch (op) {
        case Call:
            __tsan_acquire(h);
            h->innen_->call(empfaenger, args);
            if (h->wartender_)
                __tsan_release(h->wartender_);
            __tsan_release(h);
            break;
        case Destroy:
            __tsan_acquire(h);
            h->innen_->destroyIfLastRef();
            delete h;
            break;
        case Compare:
            *ret = h->innen_->compare(args);
            break;
        default:
            break;
        }
    }

    QtPrivate::QSlotObjectBase *innen_;
    void *wartender_;
};

} // namespace

bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot, Qt::ConnectionType type,
                                   void *ret)
{
    static const auto qt = qtEigene<bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    // Lives on this stack until Qt returns, which a blocking call does only
    // after the call has run in the receiver's thread.
    char wartender = 0;
    auto *h = new AufrufHuelle(slot, type == Qt::BlockingQueuedConnection ? &wartender : nullptr);
    __tsan_release(h);
    // A queued call only puts an event of Qt's into the receiver's queue, a
    // list of Qt's behind Qt's own lock, which the receiver's thread moves
    // with memmove as it takes events out; the functor itself runs later,
    // through the wrapper above. Qt's accesses while it queues are not
    // recorded, so that neither they nor the receiver's look racy. A call
    // run directly stays fully visible: the functor is ours.
    const bool direkt = type == Qt::DirectConnection
        || (type == Qt::AutoConnection && object && object->thread() == QThread::currentThread());
    if (!direkt)
        __tsan_ignore_thread_begin();
    const bool gestellt = qt(object, h, type, ret);
    if (!direkt)
        __tsan_ignore_thread_end();
    __tsan_acquire(&wartender);
    return gestellt;
}

// ---- Qt's registry of type names ----

// Filled by whichever thread names a type first (Qt's D-Bus thread among
// them) and searched with memcmp by any thread that looks a type up by its
// name (QProcess, queued signals), both behind a lock of Qt's own. The
// registry keeps the name it is given, shared, so a registration that
// enters through the symbol table (from our code, QtDBus, QtGui) hands it
// a copy made here, and neither the copy nor Qt's own accesses while it
// registers are recorded: a search in another thread then does not look
// racy, while a memcmp of ours on our data stays visible.
int QMetaType::registerNormalizedType(const ::QByteArray &name, Destructor destructor, Constructor constructor,
                                      int size, TypeFlags flags, const QMetaObject *metaObject)
{
    static const auto qt = qtEigene<int (*)(const ::QByteArray &, Destructor, Constructor, int, TypeFlags,
                                            const QMetaObject *)>(
        "_ZN9QMetaType22registerNormalizedTypeERK10QByteArrayPFvPvEPFS3_S3_PKvEi6QFlagsINS_8TypeFlagEEPK11QMetaObject");
    __tsan_ignore_thread_begin();
    const int id = qt(::QByteArray(name.constData(), name.size()), destructor, constructor, size, flags, metaObject);
    __tsan_ignore_thread_end();
    return id;
}

int QMetaType::registerNormalizedTypedef(const ::QByteArray &name, int aliasId)
{
    static const auto qt
        = qtEigene<int (*)(const ::QByteArray &, int)>("_ZN9QMetaType25registerNormalizedTypedefERK10QByteArrayi");
    __tsan_ignore_thread_begin();
    const int id = qt(::QByteArray(name.constData(), name.size()), aliasId);
    __tsan_ignore_thread_end();
    return id;
}

// ---- QtGui's work in the global thread pool ----

// QtGui scales and converts large images in slices, each a task of the
// global thread pool; the pool keeps its queue and its waiting threads in
// QLists behind its own lock, and its threads run nothing of ours. Run in
// the calling thread, one after another, the slices give the same image,
// and no QList of Qt's grows in two threads: the growth of a QList of ours
// stays visible without an exception for Qt's.
void QThreadPool::start(std::function<void()> aufgabe, int)
{
    aufgabe();
}

// ---- The end of a QThread ----

// finished() is emitted in the ending thread after run() has returned and
// before Qt wakes the threads in wait(); a direct connection made before
// the start (so ordered by the thread's creation) marks that point.
void QThread::start(Priority prioritaet)
{
    static const auto qt = qtEigene<void (*)(QThread *, Priority)>("_ZN7QThread5startENS_8PriorityE");
    static const char *const verbunden = "zrp2TsanEnde";
    if (!property(verbunden).toBool()) {
        setProperty(verbunden, true);
        connect(this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    }
    qt(this, prioritaet);
}

bool QThread::wait(QDeadlineTimer frist)
{
    static const auto qt = qtEigene<bool (*)(QThread *, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool geendet = qt(this, frist);
    if (geendet)
        __tsan_acquire(this);
    return geendet;
}

bool QThread::wait(unsigned long ms)
{
    static const auto qt = qtEigene<bool (*)(QThread *, unsigned long)>("_ZN7QThread4waitEm");
    const bool geendet = qt(this, ms);
    if (geendet)
        __tsan_acquire(this);
    return geendet;
}

bool QThread::isFinished() const
{
    static const auto qt = qtEigene<bool (*)(const QThread *)>("_ZNK7QThread10isFinishedEv");
    const bool geendet = qt(this);
    if (geendet)
        __tsan_acquire(const_cast<QThread *>(this));
    return geendet;
}
