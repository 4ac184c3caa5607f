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
// global thread pool, and a program that posts an event of a class of its
// own is stopped (both below).
//
// Only calls that enter QtCore through its symbol table can be taken over:
// QtCore calls its own functions directly (postEvent() and the delivery of
// the events it queued among them), so the wake-up of a caller blocked in
// Qt, the delivery of a queued call and a thread's end go past any function
// taken over here. Those the unit relies on are made visible at the public
// entry our code calls instead: the functor given to
// QMetaObject::invokeMethod() is wrapped in one that tells of its call,
// and a QThread tells of its end through its finished() signal, which
// wait() and isFinished() then take up. A type of ours carried by a queued
// signal is copied and destroyed through functions of ours that tell of the
// hand-over, the reference counts of QByteArray and QString data that our
// code drops through Qt (its own assignments, and Qt's functions that
// write into a string of ours) are counted here, where the sanitizer sees
// them, and an event of a class of ours may not be posted at all.

#include <QBitArray>
#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QEvent>
#include <QLockFile>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>
#include <QVariant>

#include <dlfcn.h>
#include <link.h>
#include <sanitizer/tsan_interface.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>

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

// The address ranges of the program and of this build's own libraries,
// taken once: the system's libraries (Qt's own and its plug-ins among
// them) lie outside them.
struct EigeneBereiche {
    struct Bereich {
        std::uintptr_t von, bis;
    };
    Bereich bereich[64];
    int anzahl = 0;
};

int SammleEigene(dl_phdr_info *info, std::size_t, void *daten)
{
    auto *eigene = static_cast<EigeneBereiche *>(daten);
    const char *name = info->dlpi_name;
    const bool programm = !name || !*name;
    const bool eigen = programm
        || (name[0] == '/' && std::strncmp(name, "/usr/", 5) != 0 && std::strncmp(name, "/lib", 4) != 0);
    for (int i = 0; eigen && i < info->dlpi_phnum && eigene->anzahl < 64; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_LOAD)
            continue;
        const std::uintptr_t von = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
        eigene->bereich[eigene->anzahl++] = {von, von + info->dlpi_phdr[i].p_memsz};
    }
    return 0;
}

// Whether code or a class's virtual table at ADRESSE is ours.
bool VonUns(const void *adresse)
{
    static const EigeneBereiche eigene = [] {
        EigeneBereiche gesammelt;
        dl_iterate_phdr(SammleEigene, &gesammelt);
        return gesammelt;
    }();
    const auto a = reinterpret_cast<std::uintptr_t>(adresse);
    for (int i = 0; i < eigene.anzahl; ++i)
        if (a >= eigene.bereich[i].von && a < eigene.bereich[i].bis)
            return true;
    return false;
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

// Set while this thread is inside Qt's queueing of a call, whose accesses
// are not recorded (invokeMethodImpl below).
thread_local bool reihtEin = false;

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
        case Destroy: {
            __tsan_acquire(h);
            // Qt drops the caller's reference only after the event is
            // queued: where the receiver has run the call and dropped its
            // own by then, the functor and what it captured are destroyed
            // here, in the caller's thread, still inside Qt's queueing.
            // They are ours: recorded like any other access of ours (a
            // destructor that queues a call of its own included).
            const bool imQt = reihtEin;
            if (imQt) {
                reihtEin = false;
                __tsan_ignore_thread_end();
            }
            h->innen_->destroyIfLastRef();
            delete h;
            if (imQt) {
                __tsan_ignore_thread_begin();
                reihtEin = true;
            }
            break;
        }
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
    // recorded, so that neither they nor the receiver's look racy; the
    // functor's destruction, which Qt may reach before it returns, is
    // (above). A call run directly stays fully visible: the functor is ours.
    const bool direkt = type == Qt::DirectConnection
        || (type == Qt::AutoConnection && object && object->thread() == QThread::currentThread());
    const bool vorher = reihtEin;
    if (!direkt) {
        __tsan_ignore_thread_begin();
        reihtEin = true;
    }
    const bool gestellt = qt(object, h, type, ret);
    if (!direkt) {
        reihtEin = vorher;
        __tsan_ignore_thread_end();
    }
    __tsan_acquire(&wartender);
    return gestellt;
}

// ---- Types of ours carried by queued signals ----

// A queued signal's arguments are copied by Qt in the sending thread
// (QMetaType::create()) and destroyed in the receiver's after the delivery
// (QMetaType::destroy(), which then frees the copy). For a type of ours Qt
// calls the type's own functions for both, compiled into our code; here
// they are called through functions of this library instead, which tell
// the sanitizer that the copy comes before its destruction, and which are
// not instrumented themselves, so that no frame of Qt's stands in the
// stack of the copy or of the destructor: scripts/tsan.supp's entry for
// Qt's own copies (race:^QMetaType::create(int, void const*)$) names a
// frame that neither shows, and a race in our destructor stays reported
// (tests/tsan/Wettlauf.cpp, signal).
namespace {

// Registrations of distinct types from our code, Qt's enums and containers
// that our code carries in queued signals among them.
constexpr std::size_t EIGENE_TYPEN = 256;

struct TypFunktionen {
    std::atomic<QMetaType::Destructor> zerstoere{nullptr};
    std::atomic<QMetaType::Constructor> baue{nullptr};
};

TypFunktionen eigeneTypen[EIGENE_TYPEN];
std::size_t eigeneTypenAnzahl = 0;
std::mutex eigeneTypenSperre;

__attribute__((noinline)) void ZerstoereEigenen(std::size_t platz, void *objekt)
{
    __tsan_acquire(objekt);
    eigeneTypen[platz].zerstoere.load(std::memory_order_acquire)(objekt);
}

__attribute__((noinline)) void *BaueEigenen(std::size_t platz, void *ort, const void *vorlage)
{
    void *objekt = eigeneTypen[platz].baue.load(std::memory_order_acquire)(ort, vorlage);
    __tsan_release(objekt);
    return objekt;
}

template <std::size_t PLATZ>
__attribute__((no_sanitize_thread)) void Zerstoere(void *objekt)
{
    ZerstoereEigenen(PLATZ, objekt);
}

template <std::size_t PLATZ>
__attribute__((no_sanitize_thread)) void *Baue(void *ort, const void *vorlage)
{
    return BaueEigenen(PLATZ, ort, vorlage);
}

template <std::size_t... PLATZ>
std::array<std::pair<QMetaType::Destructor, QMetaType::Constructor>, EIGENE_TYPEN>
PlatzFunktionen(std::index_sequence<PLATZ...>)
{
    return {{{&Zerstoere<PLATZ>, &Baue<PLATZ>}...}};
}

const auto platzFunktionen = PlatzFunktionen(std::make_index_sequence<EIGENE_TYPEN>());

// Puts the functions of this library in place of a type's own, once per
// type, where the type's functions are ours (Qt's own libraries register
// types of theirs as well).
void MeldeTypFunktionen(const ::QByteArray &name, QMetaType::Destructor &zerstoere, QMetaType::Constructor &baue)
{
    if (!zerstoere || !baue || !VonUns(reinterpret_cast<const void *>(zerstoere)))
        return;
    const std::lock_guard<std::mutex> sperre(eigeneTypenSperre);
    std::size_t platz = 0;
    while (platz < eigeneTypenAnzahl
           && (eigeneTypen[platz].zerstoere.load(std::memory_order_relaxed) != zerstoere
               || eigeneTypen[platz].baue.load(std::memory_order_relaxed) != baue))
        ++platz;
    if (platz == eigeneTypenAnzahl) {
        if (platz == EIGENE_TYPEN) {
            std::fprintf(stderr, "QtSyncAnnotations: more than %zu types of ours registered (%s)\n", EIGENE_TYPEN,
                         name.constData());
            std::abort();
        }
        eigeneTypen[platz].zerstoere.store(zerstoere, std::memory_order_release);
        eigeneTypen[platz].baue.store(baue, std::memory_order_release);
        ++eigeneTypenAnzahl;
    }
    zerstoere = platzFunktionen[platz].first;
    baue = platzFunktionen[platz].second;
}

} // namespace

// ---- Events of ours ----

// Qt deletes a posted event after its delivery inside
// QCoreApplicationPrivate::sendPostedEvents, the frame scripts/tsan.supp
// names for Qt's own events; the destructor of an event class of ours
// would run under it, and a race there would not be reported. The unit
// hands work to another thread with QMetaObject::invokeMethod instead, and
// this build stops a program that posts an event of a class of its own.
void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    static const auto qt
        = qtEigene<void (*)(QObject *, QEvent *, int)>("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    if (event && VonUns(*reinterpret_cast<void *const *>(event))) {
        std::fprintf(stderr,
                     "QtSyncAnnotations: an event of a class of ours (type %d) posted: its destructor would run "
                     "where scripts/tsan.supp hides Qt's own; hand the work over with QMetaObject::invokeMethod\n",
                     int(event->type()));
        std::_Exit(EXIT_FAILURE);
    }
    qt(receiver, event, priority);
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
//
// QtCore's own registrations go past this function (QSocketNotifier names
// its types at its first construction, in whichever thread makes one):
// the unit names those types itself before its threads start.
//
// A type of ours is registered with functions of this library in place of
// its own copy and destruction (below).
int QMetaType::registerNormalizedType(const ::QByteArray &name, Destructor destructor, Constructor constructor,
                                      int size, TypeFlags flags, const QMetaObject *metaObject)
{
    static const auto qt = qtEigene<int (*)(const ::QByteArray &, Destructor, Constructor, int, TypeFlags,
                                            const QMetaObject *)>(
        "_ZN9QMetaType22registerNormalizedTypeERK10QByteArrayPFvPvEPFS3_S3_PKvEi6QFlagsINS_8TypeFlagEEPK11QMetaObject");
    MeldeTypFunktionen(name, destructor, constructor);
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

// ---- Implicitly shared data dropped through Qt ----

// The data of a QByteArray or QString is freed by the thread that drops its
// last reference. Our code's own copies and destructions count the
// reference with atomic operations the sanitizer sees; these assignments
// of Qt's would count it in Qt, out of sight, so that a free after another
// thread had dropped its copy would look racy. For our code they are done
// here with the same inline operations: the count is seen, and a free of
// data that another thread still reads without a reference (or an
// assignment while another thread reads the object) is reported as the
// race it is. Qt's other libraries reach Qt's own implementation (below).
//
// Each entry point only jumps to the function that does the work, without
// a frame of its own (not instrumented, a tail call): no report on our
// data carries a frame that scripts/tsan.supp names.
//
// Qt's other libraries (QtDBus, QtGui, ...) reach Qt's own clear and
// assignment here, for strings of their own, through two frames of ours. A
// report shows each function of ours as the place of the call it made, so
// the innermost one, whose call into Qt is not recorded, never shows; its
// caller (QtLeertSeineBytes, QtWeistSeinenTextZu) stands in the stack of
// every free Qt makes there, and scripts/tsan.supp names that frame rather
// than Qt's function: QtCore calls its own functions directly, past this
// library, and a free of our data inside them is not hidden.
namespace {

__attribute__((noinline)) void QtRuftLeerenAuf(void (*qt)(::QByteArray *), ::QByteArray *selbst)
{
    qt(selbst);
    asm volatile("" ::: "memory"); // a call, never a jump: its caller shows
}

__attribute__((noinline)) void QtLeertSeineBytes(void (*qt)(::QByteArray *), ::QByteArray *selbst)
{
    QtRuftLeerenAuf(qt, selbst);
    asm volatile("" ::: "memory");
}

template <typename Wert>
__attribute__((noinline)) QString &QtRuftZuweisungAuf(QString &(*qt)(QString *, Wert), QString *selbst,
                                                      Wert andere) noexcept
{
    QString &ergebnis = qt(selbst, andere);
    asm volatile("" ::: "memory");
    return ergebnis;
}

template <typename Wert>
__attribute__((noinline)) QString &QtWeistSeinenTextZu(QString &(*qt)(QString *, Wert), QString *selbst,
                                                       Wert andere) noexcept
{
    QString &ergebnis = QtRuftZuweisungAuf<Wert>(qt, selbst, andere);
    asm volatile("" ::: "memory");
    return ergebnis;
}

__attribute__((noinline)) void LeereBytes(::QByteArray *selbst, const void *aufrufer)
{
    static const auto qt = qtEigene<void (*)(::QByteArray *)>("_ZN10QByteArray5clearEv");
    if (!VonUns(aufrufer)) {
        QtLeertSeineBytes(qt, selbst);
        return;
    }
    ::QByteArray leer;
    qSwap(selbst->data_ptr(), leer.data_ptr());
}

__attribute__((noinline)) ::QByteArray &WeiseBytesZu(::QByteArray *selbst, const ::QByteArray &andere,
                                                     const void *aufrufer) noexcept
{
    static const auto qt
        = qtEigene<::QByteArray &(*)(::QByteArray *, const ::QByteArray &)>("_ZN10QByteArrayaSERKS_");
    if (!VonUns(aufrufer))
        return qt(selbst, andere);
    ::QByteArray kopie(andere);
    qSwap(selbst->data_ptr(), kopie.data_ptr());
    return *selbst;
}

// Every overload of QString::operator= that QtCore exports (a copy, a
// QLatin1String, a QChar): Qt's own, named by SYMBOL, for Qt's callers;
// for ours a new string swapped in, whose old data the copy's destructor
// drops here. Qt would write a short value into the old data in place
// where it is not shared, out of the sanitizer's sight; here each
// assignment writes the string itself, so another thread that reads it
// meanwhile is reported.
//
// noexcept as the entry point for a copy is: else that one would need a
// frame of its own to end the program on an exception, and no longer jump.
template <typename Wert>
__attribute__((noinline)) QString &WeiseTextZu(QString *selbst, Wert andere, const void *aufrufer,
                                               const char *symbol) noexcept
{
    // Each instantiation is called with one symbol only.
    static const auto qt = qtEigene<QString &(*)(QString *, Wert)>(symbol);
    if (!VonUns(aufrufer))
        return QtWeistSeinenTextZu<Wert>(qt, selbst, andere);
    QString kopie(andere);
    qSwap(selbst->data_ptr(), kopie.data_ptr());
    return *selbst;
}

} // namespace

__attribute__((no_sanitize_thread, optimize("O2"))) void QByteArray::clear()
{
    LeereBytes(this, __builtin_return_address(0));
}

__attribute__((no_sanitize_thread, optimize("O2"))) QByteArray &QByteArray::operator=(const ::QByteArray &other) noexcept
{
    return WeiseBytesZu(this, other, __builtin_return_address(0));
}

__attribute__((no_sanitize_thread, optimize("O2"))) QString &QString::operator=(const QString &other) noexcept
{
    return WeiseTextZu<const QString &>(this, other, __builtin_return_address(0), "_ZN7QStringaSERKS_");
}

__attribute__((no_sanitize_thread, optimize("O2"))) QString &QString::operator=(QLatin1String other)
{
    return WeiseTextZu<QLatin1String>(this, other, __builtin_return_address(0), "_ZN7QStringaSE13QLatin1String");
}

__attribute__((no_sanitize_thread, optimize("O2"))) QString &QString::operator=(QChar other)
{
    return WeiseTextZu<QChar>(this, other, __builtin_return_address(0), "_ZN7QStringaSE5QChar");
}

// ---- Qt's functions that write into a string of ours ----

// These write their result into a QByteArray, QBitArray or QString of the
// caller's (or into *this), and inside QtCore they clear or assign it with
// the very functions whose frees on Qt's own data scripts/tsan.supp names
// (QByteArray::clear(), QString::operator=): a free of our data there,
// while another thread still reads it, would not be reported. For our
// callers Qt works on a copy that shares the data, which its clear or
// assignment then never frees, and the copy is handed back here: the
// object is written, and its old data dropped, where the sanitizer sees
// both. Qt's other libraries reach Qt's own.
namespace {

// Swaps KOPIE into *ZIEL; KOPIE's destructor then drops the old data.
template <typename T>
__attribute__((noinline)) void GibZurueck(T *ziel, T &kopie)
{
    ziel->swap(kopie);
}

// Runs SCHREIBE on a copy of *ZIEL (on none where ZIEL is null) and hands
// the copy back.
template <typename T, typename F>
auto AufKopie(T *ziel, F schreibe)
{
    T kopie = ziel ? *ziel : T();
    const auto ergebnis = schreibe(ziel ? &kopie : nullptr);
    if (ziel)
        GibZurueck(ziel, kopie);
    return ergebnis;
}

} // namespace

QDataStream &operator>>(QDataStream &strom, ::QByteArray &ziel)
{
    static const auto qt
        = qtEigene<QDataStream &(*)(QDataStream &, ::QByteArray &)>("_ZrsR11QDataStreamR10QByteArray");
    if (!VonUns(__builtin_return_address(0)))
        return qt(strom, ziel);
    return *AufKopie(&ziel, [&strom](::QByteArray *kopie) { return &qt(strom, *kopie); });
}

QDataStream &operator>>(QDataStream &strom, QBitArray &ziel)
{
    static const auto qt = qtEigene<QDataStream &(*)(QDataStream &, QBitArray &)>("_ZrsR11QDataStreamR9QBitArray");
    if (!VonUns(__builtin_return_address(0)))
        return qt(strom, ziel);
    return *AufKopie(&ziel, [&strom](QBitArray *kopie) { return &qt(strom, *kopie); });
}

QTextStream &QTextStream::operator>>(::QByteArray &ziel)
{
    static const auto qt
        = qtEigene<QTextStream &(*)(QTextStream *, ::QByteArray &)>("_ZN11QTextStreamrsER10QByteArray");
    if (!VonUns(__builtin_return_address(0)))
        return qt(this, ziel);
    return *AufKopie(&ziel, [this](::QByteArray *kopie) { return &qt(this, *kopie); });
}

QTextStream &QTextStream::operator>>(QString &ziel)
{
    static const auto qt = qtEigene<QTextStream &(*)(QTextStream *, QString &)>("_ZN11QTextStreamrsER7QString");
    if (!VonUns(__builtin_return_address(0)))
        return qt(this, ziel);
    return *AufKopie(&ziel, [this](QString *kopie) { return &qt(this, *kopie); });
}

bool QTextStream::readLineInto(QString *zeile, qint64 hoechstens)
{
    static const auto qt
        = qtEigene<bool (*)(QTextStream *, QString *, qint64)>("_ZN11QTextStream12readLineIntoEP7QStringx");
    if (!VonUns(__builtin_return_address(0)))
        return qt(this, zeile, hoechstens);
    return AufKopie(zeile, [this, hoechstens](QString *kopie) { return qt(this, kopie, hoechstens); });
}

::QByteArray &QByteArray::setNum(qlonglong zahl, int basis)
{
    static const auto qt = qtEigene<::QByteArray &(*)(::QByteArray *, qlonglong, int)>("_ZN10QByteArray6setNumExi");
    if (!VonUns(__builtin_return_address(0)))
        return qt(this, zahl, basis);
    return *AufKopie(this, [zahl, basis](::QByteArray *kopie) { return &qt(kopie, zahl, basis); });
}

::QByteArray &QByteArray::setNum(qulonglong zahl, int basis)
{
    static const auto qt = qtEigene<::QByteArray &(*)(::QByteArray *, qulonglong, int)>("_ZN10QByteArray6setNumEyi");
    if (!VonUns(__builtin_return_address(0)))
        return qt(this, zahl, basis);
    return *AufKopie(this, [zahl, basis](::QByteArray *kopie) { return &qt(kopie, zahl, basis); });
}

bool QLockFile::getLockInfo(qint64 *pid, QString *rechner, QString *programm) const
{
    static const auto qt = qtEigene<bool (*)(const QLockFile *, qint64 *, QString *, QString *)>(
        "_ZNK9QLockFile11getLockInfoEPxP7QStringS2_");
    if (!VonUns(__builtin_return_address(0)))
        return qt(this, pid, rechner, programm);
    return AufKopie(rechner, [&](QString *rechnerKopie) {
        return AufKopie(programm, [&](QString *programmKopie) { return qt(this, pid, rechnerKopie, programmKopie); });
    });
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
