/*
 * Brings the process-wide parameter state (the zones in rz, the EEPROM files, the write-behind
 * queue and err8) to a known point, makes the files fail in chosen ways and compares what the
 * parameters hold. Everything here acts on the same globals, so the effects outlast a call; the
 * two helper classes that swap files put them back in their destructors. An image taken before an
 * action and one taken after it go through AbbildAenderungen and AbbildText to give a readable
 * difference.
 */
#include "support/ParameterUmgebung.h"

#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"
#include "platform/DevicePath.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <QTemporaryDir>

namespace {

// The process's EEPROM files, opened once (creating them fills them with
// the initial values) and again when a test opened files of its own.
void oeffneSpeicher()
{
    // A function-local static: the folder is made on the first call and removed when the process
    // ends, so the files outlive the single test.
    static QTemporaryDir ordner;
    // Files opened under another root have a name outside this folder; then, or when no file is
    // open yet, the steps below run again.
    if (!EaromDateiName().isEmpty() && EaromDateiName().startsWith(ordner.path()))
        return;
    // The device root is changed only for the two opens; the caller's root is in force again on
    // return.
    const QString wurzel = platform::deviceRoot();
    platform::setDeviceRoot(ordner.path());
    InitEaromFile();
    InitExtEaromFile();
    platform::setDeviceRoot(wurzel);
}

} // namespace

void SetzeParameterZurueck()
{
    // The files have to be open before the puts below, and the queue is emptied first so that
    // stores left from earlier work do not remain in it.
    oeffneSpeicher();
    init_EAStack();
    bBlockEEPROMwrite = false;
    IgnoriereFehler = false;
    for (auto &z : rz) {
        z.status_betriebsart = 0;
        z.status_regler = 0;
        for (auto *f : {&z.x, &z.w, &z.w_end, &z.w_alt, &z.w_end_alt, &z.w_AK_end_alt, &z.x_opt, &z.x_min_opt,
                        &z.x_max_opt, &z.w_opt, &z.time1_opt, &z.time2_opt, &z.optdiff, &z.dead_band, &z.y,
                        &z.y_begr_h, &z.y_begr_k, &z.y_begr_h_StartupWert, &z.y_begr_h_StartupZeit,
                        &z.y_offset_reg_cool_bit, &z.i16_e})
            *f = 0;
        for (auto *f : {&z.rampe_NeuGestartet, &z.rampe_AK_NeuGestartet, &z.optphase, &z.opt_sio, &z.hk_flag,
                        &z.status_err})
            *f = 0;
        for (auto *f : {&z.y_i, &z.e_Alt, &z.y_mittel, &z.yi_pumpe})
            *f = 0.0f;
        z.w_rampe = 0;
        z.w_AK_rampe = 0;
        // RAM is set directly for every index, also for parameters without a stored word, which
        // the put loop further down skips.
        for (int i = 0; i < PARAMETER_MAX_2; ++i) {
            z.anz_parameter[i] = dr_parameter[i].initial_wert;
            z.speicher_status[i] = 0;
        }
    }
    // The units first: a value is stored in the unit the store holds.
    for (T_INTEGER16 i : {GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN})
        put_parameter(i, 0, dr_parameter[i].initial_wert, SPEICHERN_SOFORT, FALSE);
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        // A negative address marks a parameter that has no word in the store.
        if (dr_parameter[i].earom_adr < 0)
            continue;
        // A general parameter has one value for the whole unit, so it is written for zone 0 only.
        const int zonen = istParameterAllg(i) ? 1 : ANZ_ZONEN;
        for (T_INTEGER16 z = 0; z < zonen; ++z)
            put_parameter(i, z, dr_parameter[i].initial_wert, SPEICHERN_SOFORT, FALSE);
    }
    // Twice: the pressure and flow bits follow the unit bits one pass later.
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    vFkt_HerkunftVergessen();
    err8 = 0;
}

void StarteParameterSpeicher()
{
    vAlarmeAufStartZustand();
    InitEaromFile();
    InitExtEaromFile();
    InitAlLogFile();
    // Cleared between opening the files and the load: what err8 shows afterwards stems from the
    // steps below, not from the opening.
    err8 = 0;
    init_EAStack();
    ParameterStartLaden();
}

EepromMitSchlechtenWorten::EepromMitSchlechtenWorten(int bytes, const QString &datei)
    : datei_(datei.isEmpty() ? EaromDateiName() : datei)
{
    QFile f(datei_);
    // A file that is shorter than BYTES or cannot be opened yields too few bytes, which the size
    // check below turns into a fatal end.
    const QByteArray inhalt = f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
    f.close();
    // The descriptor stays open as long as the replacement is in force, because the link points to
    // this process's /proc entry for it.
    fd_ = memfd_create("eeprom", MFD_ALLOW_SEALING);
    // The order counts: the content goes in before the grow seal, which would refuse it, and the
    // whole file is moved aside before its name is used for the link. The chain stops at the first
    // step that fails.
    const bool ok = fd_ >= 0 && inhalt.size() == bytes
                    && ::write(fd_, inhalt.constData(), size_t(inhalt.size())) == inhalt.size()
                    && fcntl(fd_, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK) == 0 && QFile::rename(datei_, datei_ + ".ganz")
                    && QFile::link(QStringLiteral("/proc/%1/fd/%2").arg(getpid()).arg(fd_), datei_);
    if (!ok)
        qFatal("EepromMitSchlechtenWorten: %s not replaced", qPrintable(datei_));
}

void EepromMitSchlechtenWorten::Wiederherstellen()
{
    // An fd_ of -1 means the file is already back, so the destructor does nothing after an
    // explicit call.
    if (fd_ < 0)
        return;
    QFile ganz(datei_ + ".ganz");
    // The seals keep the memory file at its first length, so its end gives the number of bytes to
    // copy. pread takes its own offset and is not disturbed by the position lseek leaves.
    QByteArray inhalt(int(::lseek(fd_, 0, SEEK_END)), 0);
    // ReadWrite does not truncate: the bytes past the copied part keep what the whole file held.
    const bool ok = ganz.open(QIODevice::ReadWrite)
                    && ::pread(fd_, inhalt.data(), size_t(inhalt.size()), 0) == inhalt.size()
                    && ganz.write(inhalt) == inhalt.size();
    ganz.close();
    // The link must go first, since QFile::rename does not overwrite an existing name.
    QFile::remove(datei_);
    QFile::rename(datei_ + ".ganz", datei_);
    ::close(fd_);
    fd_ = -1;
    if (!ok)
        qFatal("EepromMitSchlechtenWorten: %s not put back", qPrintable(datei_));
}

QByteArray OhneSatzMarke(QByteArray haupt)
{
    // A word is two bytes, so the triple is the 6 bytes from offset 2 * SATZ_MARKE_WORT. Equal
    // lengths keep all later offsets in place; an image too short to hold the whole triple comes
    // back unchanged.
    if (haupt.size() >= 2 * (SATZ_MARKE_WORT + 3))
        haupt.replace(2 * SATZ_MARKE_WORT, 6, QByteArray(6, '\0'));
    return haupt;
}

void FuelleEAStackMitFremdenWorten()
{
    // Starts at the present count, so entries already queued stay and just the free slots are
    // filled: with 5 queued, the first word pushed is 1445.
    for (int i = i16Fkt_EAStackAnzahl(); i < EA_STACK_SLOTS; ++i)
        push_EAStack(T_INTEGER16(1440 + i), T_INTEGER16(i));
}

UnbeschreibbaresEeprom::UnbeschreibbaresEeprom(bool auchExtern) : extern_(auchExtern)
{
    QFile::rename(EaromDateiName(), EaromDateiName() + QStringLiteral(".weg"));
    // Word 0 gets the value read for it: the write is there for its outcome, not for its content.
    earom_write(0, earom_read(0));
    if (extern_) {
        QFile::rename(ExtEaromDateiName(), ExtEaromDateiName() + QStringLiteral(".weg"));
        ext_earom_write(0, ext_earom_read(0));
    }
}

UnbeschreibbaresEeprom::~UnbeschreibbaresEeprom()
{
    // The rename has to precede the write, which must succeed for the store to count as writable
    // again.
    QFile::rename(EaromDateiName() + QStringLiteral(".weg"), EaromDateiName());
    earom_write(0, earom_read(0));
    if (extern_) {
        QFile::rename(ExtEaromDateiName() + QStringLiteral(".weg"), ExtEaromDateiName());
        ext_earom_write(0, ext_earom_read(0));
    }
}

ParameterAbbild LeseParameterAbbild()
{
    // The keys come in order: each goes in at the end without a search
    // (the tests that cut a message at every byte take two images a cut).
    ParameterAbbild a;
    // All 16 zones are read for every index, general ones too, so any two images have the same
    // keys.
    for (int i = 0; i < PARAMETER_MAX_2; ++i)
        for (int z = 0; z < 16; ++z)
            a.emplace_hint(a.end(), std::make_pair(i, z), get_parameter(T_INTEGER16(i), T_INTEGER16(z), LESE_RAM));
    return a;
}

ParameterAbbild AbbildAenderungen(const ParameterAbbild &vorher, const ParameterAbbild &nachher, bool ohneStatus)
{
    ParameterAbbild d;
    // at() throws when VORHER lacks a key, so both arguments must be full images.
    for (const auto &[k, v] : nachher)
        if (vorher.at(k) != v && !(ohneStatus && (k.first == CONTROLLER_STATUS || k.first == GERAETE_STATUS)))
            d[k] = v;
    return d;
}

std::string AbbildText(const ParameterAbbild &d)
{
    std::string s;
    for (const auto &[k, v] : d)
        s += " [" + std::to_string(k.first) + "," + std::to_string(k.second) + "]=" + std::to_string(v);
    return s.empty() ? " nothing" : s;
}

void SetzeTemperaturEinheit(T_INTEGER16 grad)
{
    put_parameter_pre(GRAD_C_F, 0, grad, SPEICHERN, false, true);
    CheckStackCountDelay();
}

std::string TemperaturWerkswerteAbweichungen(T_INTEGER16 grad)
{
    // degC: the rows' initial values; degF and 0.1 degC as converted.
    static const T_INTEGER16 werte[3][6] = {
        {-30, 100, -30, 95, 10, 120},
        {-22, 212, -22, 203, 50, 248},
        {-300, 1000, -300, 950, 100, 1200},
    };
    // Keeps the row index into the table within its three units.
    if (grad < 0 || grad > 2)
        return " no such unit " + std::to_string(grad);
    const T_INTEGER16 index[7] = {GRAD_C_F, UNTERE_GRENZE_SOLLWERT, OBERE_GRENZE_SOLLWERT, SP_MIN, SP_MAX,
                                  TEMP_MIN, TEMP_MAX};
    std::string abweichungen;
    for (int k = 0; k < 7; ++k) {
        // Entry 0 is the unit itself, the others come from the unit's row: -30 degC is -30 * 9 / 5
        // + 32 = -22 in degF and -300 in tenths.
        const T_INTEGER16 erwartet = k == 0 ? grad : werte[grad][k - 1];
        const T_INTEGER32 ram = get_parameter(index[k], 0, LESE_RAM);
        const T_INTEGER32 gespeichert = get_parameter(index[k], 0, LESE_EAROM_WERT);
        // RAM and store are compared separately, so a value that was converted but not stored is
        // reported too.
        if (ram != erwartet || gespeichert != erwartet)
            abweichungen += " [" + std::to_string(index[k]) + "] ram " + std::to_string(ram) + " stored " +
                            std::to_string(gespeichert) + " expected " + std::to_string(erwartet);
    }
    return abweichungen;
}
