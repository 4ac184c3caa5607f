// The 16 alarm blocks of the EUROMAP 66 profile.
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"

namespace {

// Relaxed order keeps each single load or store whole but orders nothing between fields: another
// thread may see a block's new type together with its old level.
constexpr auto rel = std::memory_order_relaxed;

// Each link packs an object as index in the upper 16 bits, then subindex, then length in bits:
// 0x74000110 is index 0x7400, subindex 1, 0x10 = 16 bits. check_alarm_configuration compares these
// words whole.
constexpr T_UNSIGNED32 LINK_ISTWERT = 0x74000110u;
constexpr T_UNSIGNED32 LINK_SOLLWERT_AKT = 0x74010110u;
constexpr T_UNSIGNED32 LINK_VORLAUF = 0x30100110u;
constexpr T_UNSIGNED32 LINK_DIFF_RV = 0x30300110u;
constexpr T_UNSIGNED32 LINK_DRUCK_VL = 0x30800110u;
constexpr T_UNSIGNED32 LINK_DURCHFLUSS = 0x30500110u;

// Initial working record of a block.
struct sBlockStart {
    const T_INTEGER16 *eingang;
    T_UNSIGNED32 link;
    const T_INTEGER16 *alternativ;
    T_UNSIGNED32 alternativLink;
    T_INTEGER16 parameter; // INV_PARA_INDEX: not linked
    T_INTEGER16 alarm;
    T_UNSIGNED16 typ;
};

// A block counts as linked from the start when its parameter is not INV_PARA_INDEX. Type 4 of
// block 0 holds only until vFkt_E66BloeckeInitialisieren sets it from ALARM_LIMIT_KONF.
sBlockStart blockStart(int b)
{
    T_INTEGER16 *slot = CO_OD_RAM_QZM.anz_parameter;
    switch (b) {
    case 0:
        return {&slot[E66_SLOT_ISTWERT], LINK_ISTWERT, &slot[E66_SLOT_SOLLWERT_AKT], LINK_SOLLWERT_AKT, ALARM_LIMIT,
                AL_LIMIT_HIGH, 4};
    case 2: return {&slot[E66_SLOT_VORLAUF], LINK_VORLAUF, nullptr, 0, ALARM_VL, AL_VORLAUF_MAX, 2};
    case 4: return {&CO_OD_RAM_QZM.DiffRV_3030, LINK_DIFF_RV, nullptr, 0, DELTA_T, AL_DELTAT, 2};
    case 5: return {&slot[E66_SLOT_DRUCK_VL], LINK_DRUCK_VL, nullptr, 0, PRESSURE_LOW, AL_DRUCK_LOW, 3};
    case 6: return {&slot[E66_SLOT_DURCHFLUSS], LINK_DURCHFLUSS, nullptr, 0, ALARM_FLOW, AL_DURCHFLUSS_MIN, 3};
    default: return {nullptr, 0, nullptr, 0, INV_PARA_INDEX, T_INTEGER16(AL_EM66_ALARMBLOCK1 + b), 0};
    }
}

T_INTEGER16 eigenerAlarm(int b) { return T_INTEGER16(AL_EM66_ALARMBLOCK1 + b); }

bool gueltigerBlock(T_INTEGER16 b) { return b >= 0 && b < E66_BLOECKE; }

bool zehntelGrad() { return para(GRAD_C_F) == 2; }

// ALARM_LIMIT is a difference to the set point unless the limit is absolute.
bool alarmLimitRelativ() { return para(ALARM_LIMIT_KONF) != 1; }

// Difference types compare input minus alternate input.
bool istDifferenzTyp(T_UNSIGNED16 t) { return t == 4 || t == 5 || t == 20 || t == 21; }

// Writes the type twice: the working record is what alarm_block evaluates, the object is what the
// machine reads. setzeLevel does the same for the level.
void setzeTyp(int b, T_UNSIGNED16 typ)
{
    st_al_data[b].type.store(typ, rel);
    E66Schreiben(st_AlarmBlockData[b].type, typ);
}

void setzeLevel(int b, T_INTEGER16 level)
{
    st_al_data[b].level.store(level, rel);
    E66Schreiben(st_AlarmBlockData[b].level, level);
}

// Type, level and state stay, so alarm_block evaluates the block itself from the next call on.
// parameter_index keeps its old value and has meaning only while the flag is 1.
void trenne(int b)
{
    al_block_data &a = st_al_data[b];
    a.intern_alarm_flag.store(0, rel);
    a.alarm_index.store(eigenerAlarm(b), rel);
}

// Types 2 to 7: 1 active, 0 inactive, -1 the state stays.
int grundAuswertung(T_UNSIGNED16 typ, int L, int H, int v, int d)
{
    switch (typ) {
    case 2: return v >= L + H ? 1 : (v < L - H ? 0 : -1);
    case 3: return v < L - H ? 1 : (v >= L + H ? 0 : -1);
    case 4: return d > L + H ? 1 : (d <= L - H ? 0 : -1);
    case 5: return d < L - H ? 1 : (d >= L + H ? 0 : -1);
    case 6: return (L <= v && v <= L + H) ? 1 : 0;
    case 7: return (v < L || v > L + H) ? 1 : 0;
    default: return -1;
    }
}

void alarm_block_auswertung(al_block_data &a)
{
    const T_UNSIGNED16 typ = a.type.load(rel);
    const int L = a.level.load(rel);
    const int H = a.hyst.load(rel);
    const T_INTEGER16 v = a.p_input ? E66Lesen(*a.p_input) : T_INTEGER16(0);
    // Without an alternate input w is 0, so a difference type then compares the input itself.
    const T_INTEGER16 w = a.p_alternate_input ? E66Lesen(*a.p_alternate_input) : T_INTEGER16(0);
    const T_INTEGER16 d = T_INTEGER16(v - w);
    if (typ >= 2 && typ <= 7) {
        const int r = grundAuswertung(typ, L, H, v, d);
        if (r >= 0)
            a.state.store(T_INTEGER16(r), rel);
    } else if (typ >= 18 && typ <= 23) {
        // Types 18 to 23 reuse the rules of 2 to 7, as 19 - 16 = 3. With L = 400 and H = 10, a
        // type 19 block starting at 200 gets r = 1 but stores start flag 0, so it stays quiet.
        // Reaching 410 sets the flag, and a later fall to 389 gives state 1.
        const int r = grundAuswertung(T_UNSIGNED16(typ - 16), L, H, v, d);
        if (r == 1) {
            a.state.store(a.start_flag.load(rel), rel);
        } else if (r == 0) {
            a.start_flag.store(1, rel);
            a.state.store(0, rel);
        }
    }
}

} // namespace

al_block_data st_al_data[E66_BLOECKE];

// Row k must belong to block k, because sync_alarm_type takes the row by block number. Rows left
// empty have type 0 and can never match, since only types 2 to 23 are compared.
const al_block_int_data st_al_int_data[E66_BLOECKE] = {
    {LINK_ISTWERT, LINK_SOLLWERT_AKT, E66_TYP_KONF, ALARM_LIMIT, AL_LIMIT_HIGH},
    {},
    {LINK_VORLAUF, 0, 2, ALARM_VL, AL_VORLAUF_MAX},
    {},
    {LINK_DIFF_RV, 0, 2, DELTA_T, AL_DELTAT},
    {LINK_DRUCK_VL, 0, 3, PRESSURE_LOW, AL_DRUCK_LOW},
    {LINK_DURCHFLUSS, 0, 3, ALARM_FLOW, AL_DURCHFLUSS_MIN},
};

// Entry 1 must stay 2: a machine writing type 2 to the linked limit block stores ALARM_LIMIT_KONF
// = 1, and the row has to match that type afterwards.
const T_UNSIGNED16 alarm_limit_konf_svl_to_e66[4] = {4, 2, E66_TYP_KONF, E66_TYP_KONF};

// Several requests arriving before the next refresh merge into one reset.
std::atomic<T_UNSIGNED8> usr_fkt_65XE_flag[E66_BLOECKE];
std::atomic<T_UNSIGNED8> usr_fkt_6610_flag{0};

void vFkt_E66AlarmbloeckeZuruecksetzen()
{
    for (int b = 0; b < E66_BLOECKE; ++b) {
        const sBlockStart s = blockStart(b);
        al_block_data &a = st_al_data[b];
        a.block_nr = T_UNSIGNED8(b);
        a.input = 0;
        a.p_input = s.eingang;
        a.link_input = s.link;
        a.input_index = T_UNSIGNED16(s.link >> 16);
        a.input_subindex = T_UNSIGNED8(s.link >> 8);
        a.input_datatype = 3;
        a.input_datalen = 2;
        a.alternate_input = 0;
        a.p_alternate_input = s.alternativ;
        a.alternate_link_input = s.alternativLink;
        a.alternate_input_index = T_UNSIGNED16(s.alternativLink >> 16);
        a.alternate_input_subindex = T_UNSIGNED8(s.alternativLink >> 8);
        a.alternate_input_datatype = 3;
        a.alternate_input_datalen = 2;
        a.intern_alarm_flag.store(s.parameter != INV_PARA_INDEX ? 1 : 0, rel);
        a.parameter_index.store(s.parameter, rel);
        a.alarm_index.store(s.alarm, rel);
        // check_alarm_configuration writes through this pointer without a null check, so it must
        // be set before any linking.
        a.p_level = &st_AlarmBlockData[b].level;
        a.level.store(0, rel);
        a.type.store(s.typ, rel);
        a.hyst.store(0, rel);
        a.reset = 0;
        a.state.store(0, rel);
        a.start_flag.store(0, rel);
        a.action = 0;
        usr_fkt_65XE_flag[b].store(0, rel);
    }
    usr_fkt_6610_flag.store(0, rel);
}

namespace {
// The working records are in place before any thread starts.
const bool bloeckeAngelegt = [] {
    // Must stay below the definitions of the records and flags it fills, as objects in one source
    // file are initialised in the order they are defined.
    vFkt_E66AlarmbloeckeZuruecksetzen();
    return true;
}();
} // namespace

T_UNSIGNED16 u16Fkt_E66ZeilenTyp(T_UNSIGNED16 typ)
{
    if (typ != E66_TYP_KONF)
        return typ;
    const T_INTEGER32 konf = para(ALARM_LIMIT_KONF);
    // The range check guards the table: a setting outside 0 to 3 counts as no type.
    return (konf >= 0 && konf < 4) ? alarm_limit_konf_svl_to_e66[konf] : E66_TYP_KONF;
}

// The last temperature argument marks a difference: fixed for DELTA_T, never set for ALARM_VL, and
// for ALARM_LIMIT dependent on ALARM_LIMIT_KONF. The write callback of the level object makes the
// same choice in the other direction.
T_INTEGER16 i16Fkt_E66Grenzwert(T_INTEGER16 index, T_INTEGER16 wert)
{
    switch (index) {
    case ALARM_LIMIT: return akt_to_celsius(wert, zehntelGrad(), TRUE, alarmLimitRelativ());
    case ALARM_VL: return akt_to_celsius(wert, zehntelGrad(), TRUE, FALSE);
    case DELTA_T: return akt_to_celsius(wert, zehntelGrad(), TRUE, TRUE);
    case ALARM_FLOW: return akt_to_l_min(wert);
    case PRESSURE_LOW: return akt_to_bar(wert);
    default: return 0;
    }
}

void vFkt_E66BloeckeInitialisieren()
{
    for (int b = 0; b < E66_BLOECKE; ++b)
        setzeLevel(b, 0);
    setzeLevel(0, i16Fkt_E66Grenzwert(ALARM_LIMIT, T_INTEGER16(para(ALARM_LIMIT))));
    setzeTyp(0, u16Fkt_E66ZeilenTyp(E66_TYP_KONF));
    setzeLevel(2, i16Fkt_E66Grenzwert(ALARM_VL, T_INTEGER16(para(ALARM_VL))));
    setzeTyp(2, 2);
    setzeLevel(4, i16Fkt_E66Grenzwert(DELTA_T, T_INTEGER16(para(DELTA_T))));
    setzeTyp(4, 2);
    // Without the pressure display the block gets type 0, which holds its state at 0 even though
    // its link flag stays set. The flow block below works alike.
    const bool druck = konf(KONF_DRUCK_ANZEIGE);
    setzeLevel(5, druck ? i16Fkt_E66Grenzwert(PRESSURE_LOW, T_INTEGER16(para(PRESSURE_LOW))) : T_INTEGER16(0));
    setzeTyp(5, druck ? 3 : 0);
    const bool durchfluss = konf(KONF_DURCHFLUSS_ANZEIGE);
    setzeLevel(6, durchfluss ? i16Fkt_E66Grenzwert(ALARM_FLOW, T_INTEGER16(para(ALARM_FLOW))) : T_INTEGER16(0));
    setzeTyp(6, durchfluss ? 3 : 0);
}

// Block 2 with type 2 shows why links are compared too: with ALARM_LIMIT_KONF = 1 row 0 also has
// type 2, but its link is 0x7400, so the search goes on to row 2. Types that no row carries, such
// as 6 or 18, end in trenne.
void check_alarm_configuration(T_INTEGER16 block)
{
    if (!gueltigerBlock(block))
        return;
    al_block_data &a = st_al_data[block];
    const T_UNSIGNED16 typ = a.type.load(rel);
    for (const al_block_int_data &zeile : st_al_int_data) {
        const T_UNSIGNED16 zeilenTyp = u16Fkt_E66ZeilenTyp(zeile.type);
        if (zeilenTyp == E66_TYP_KONF)
            break; // ALARM_LIMIT_KONF leaves the limit alarm without a type: no block is linked
        if (typ < 2 || typ > 23 || zeilenTyp != typ)
            continue;
        bool passt = false;
        switch (typ) {
        case 4: case 5: case 20: case 21:
            passt = zeile.link_input == a.link_input && zeile.alternate_link_input == a.alternate_link_input;
            break;
        case 2: case 3: case 6: case 7: case 18: case 19: case 22: case 23:
            passt = zeile.link_input == a.link_input;
            break;
        default:
            break;
        }
        if (!passt)
            continue;
        T_INTEGER16 level = 0;
        // Only the limit row can have a difference type here, and its limit is then converted as a
        // difference.
        if (istDifferenzTyp(typ)) {
            if (zeile.parameter_index == ALARM_LIMIT)
                level = akt_to_celsius(T_INTEGER16(para(ALARM_LIMIT)), zehntelGrad(), TRUE, TRUE);
        } else {
            level = i16Fkt_E66Grenzwert(zeile.parameter_index, T_INTEGER16(para(zeile.parameter_index)));
        }
        a.parameter_index.store(zeile.parameter_index, rel);
        a.alarm_index.store(zeile.alarm_index, rel);
        // Only the object is written, not a.level: a linked block follows its alarm and is not
        // compared with its own level.
        E66Schreiben(*a.p_level, level); // p_level: the block's own level object, fixed
        a.intern_alarm_flag.store(1, rel);
        return;
    }
    trenne(block);
}

// An unlinked block keeps the type the machine gave it, and this call never links it again; that
// takes check_alarm_configuration.
void sync_alarm_type(T_INTEGER16 block)
{
    // The range test has to come first, as it protects the array access behind it.
    if (!gueltigerBlock(block) || !st_al_data[block].intern_alarm_flag.load(rel))
        return;
    const T_UNSIGNED16 typ = u16Fkt_E66ZeilenTyp(st_al_int_data[block].type);
    if (typ == 0 || typ == E66_TYP_KONF)
        trenne(block);
    else
        setzeTyp(block, typ);
}

void alarm_block(T_INTEGER16 block)
{
    if (!gueltigerBlock(block))
        return;
    al_block_data &a = st_al_data[block];
    // Type 0 is tested before the link, so a switched-off block reads 0 even while its alarm is
    // active.
    if (a.type.load(rel) == 0) {
        a.state.store(0, rel);
    } else if (a.intern_alarm_flag.load(rel)) {
        const T_INTEGER16 alarm = a.alarm_index.load(rel);
        // The bounds guard AlVar; an alarm number outside them counts as inactive.
        const bool aktiv = alarm >= 0 && alarm < AL_MAX && AlVar[alarm].AlarmGesetzt.load(rel) != 0;
        a.state.store(aktiv ? 1 : 0, rel);
    } else {
        alarm_block_auswertung(a);
    }
}

void vFkt_E66BloeckeZuruecksetzen()
{
    // Taking the flag with exchange loses no request: one set after this point waits for the next
    // refresh.
    if (usr_fkt_6610_flag.exchange(0, rel)) {
        QuittiereAlarmLogbuchEintrag(AL_FLOW_STROEMUNGSWAECHTER, 1);
        QuittiereAlarmLogbuchEintrag(AL_FILM, 1);
        QuittiereAlarmLogbuchEintrag(AL_NIVEAU_MAX, 1);
        E66Schreiben(CO_OD_RAM_QZM.AL_General_Reset, 0);
        for (int b = 0; b < E66_BLOECKE; ++b) {
            st_al_data[b].state.store(0, rel);
            st_al_data[b].start_flag.store(0, rel);
            // Pending single requests are dropped because the general reset has just cleared their
            // blocks.
            usr_fkt_65XE_flag[b].store(0, rel);
        }
    }
    for (int b = 0; b < E66_BLOECKE; ++b) {
        if (usr_fkt_65XE_flag[b].exchange(0, rel)) {
            st_al_data[b].state.store(0, rel);
            // With the start flag at 0, types 18 to 23 must see the good range again before they
            // report. A linked block returns to 1 at the next alarm_block if its alarm is still
            // set.
            st_al_data[b].start_flag.store(0, rel);
        }
    }
}

// The link flag is checked as well, since an unlinked block also holds an alarm number, its own.
T_INTEGER16 Test_IfAlarmExtern(T_INTEGER16 alarm)
{
    for (const al_block_data &a : st_al_data) {
        if (a.intern_alarm_flag.load(rel) && a.alarm_index.load(rel) == alarm)
            return 0;
    }
    return 1;
}

T_INTEGER16 Test_IfAlarmExternAndSet(T_INTEGER16 alarm)
{
    // The range check comes before AlVar is indexed below; an alarm that a linked block follows
    // gives 0 whether active or not.
    if (alarm < 0 || alarm >= AL_MAX || !Test_IfAlarmExtern(alarm))
        return 0;
    return AlVar[alarm].AlarmGesetzt.load(rel) ? 1 : 0;
}
