#pragma once
// A random companion for the bridge's reading: messages as a companion
// sends them (writes, notices, list requests, malformed writes, unknown
// names), written to the bridge in socket writes that glue and split them,
// with the bridge's clock stepped between the writes, and an oracle that
// says from the messages sent what the unit must have done after every
// write. Used by the random test and by the fuzz target (there the
// fuzzer's bytes are the random source); no test framework.
//
// With end marks the companion's first message is whole, its mark split
// over two writes at any byte. Then each message is ended by "::%EOM%::",
// by a NUL, by both, by a mark with a NUL inside it, or by nothing (its
// mark left off: it runs into the next message); an id may hold a NUL;
// some values are padded with zeros to about the size bound of a held
// start; the writes cut the stream at any byte (now and then inside a
// mark, the last field of a message without one, or the id after it), and
// between them the clock stands, moves a little or passes the time bound,
// and the bridge's timer fires early or late; remote mode and the store
// change now and then. The messages between two boundaries (a mark, a
// NUL) are a group. Once every byte of a group up to its boundary was
// written, in the order sent:
//   - a group of one message that begins at a certain boundary (an end
//     mark, whole or with a NUL inside, or cut by a bound and NULs: the
//     unit finds it across them), or that is a whole message of its form
//     behind one that was, alone, ended by a NUL or dropped by a bound
//     right after a name that takes no further fields, is handled exactly
//     as sent:
//       - a write of a value within its parameter's limits, with at most
//         the OPC UA mark "0" or "1", is answered "0" and stores its value
//         when the store takes it and, for the mark "1", in remote mode;
//         else "1" and nothing (the store refuses while it cannot write;
//         the mark "1" is refused outside remote mode);
//       - a list request is answered with a list;
//       - every other request (a value that is not exactly a number, a
//         field missing or more, an unknown name, a NUL in its last field
//         or its mark) is answered "1" and changes nothing;
//       - a notice is not answered; the gateway answer "1" or "0" sets the
//         gateway counter to 3 or 0, unless a NUL spoils its field;
//       - a message with a NUL in its id is not answered and changes
//         nothing;
//   - a group of several messages glued at a certain boundary where each
//     but the last ends with a name that takes no further fields and each
//     after the first has a name as its second field and in no later one
//     (so that the cuts are certain): each handled exactly as sent;
//   - the messages of a start held past the time bound (1000 ms from its
//     first byte) or the size bound: nothing of them is carried out; a
//     request among them may be answered "1", and must be where the start
//     begins with it at a certain boundary and holds its whole id;
//   - any other group (marks left off, behind an unsure boundary, after a
//     bound that cut a field: its last field may end with the beginning of
//     the next id, so the next id may be the rest of it): the unit may
//     refuse or drop any of its messages, but may answer only their ids,
//     never "0" or a list where the rules above do not, store only a value
//     such a write sent whole and was answered "0" for, and set the
//     gateway counter only as one of their gateway answers says.
// Nothing else may happen: no other answer, no id answered twice, no other
// stored value.
//
// Without end marks each write holds whole messages. A message alone
// between the boundaries the companion made (its write's start and end, a
// NUL), at a certain start, must be handled as above, and so must glued
// ones whose cuts are certain; other glued ones as a group.
//
// What no reader can tell, and the companion here therefore never sends:
// an unknown request named "0" or "1" glued behind a write's value (it
// reads exactly as the OPC UA mark; the unknown names are words); a NUL in
// the id of a message behind one whose mark was left off (it reads as a
// NUL that ends the other's last field).

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/NodeProcess.h"

#include <QByteArray>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace nodestrom {

// A random number below N (N > 0).
using Zufall = std::function<uint32_t(uint32_t n)>;

// The bounds at which the unit drops a start it holds: held for 1 s from
// its first byte, or grown past 16 KiB. The companion's own figures, not
// the unit's: what must be answered follows from the messages and the
// times they were sent, so a unit that holds a start longer or shorter is
// caught.
constexpr qint64 ZEITGRENZE_MS = 1000;
constexpr int GROESSENGRENZE = 16384;

struct Parameter {
    int index;
    const char *id;
    std::vector<int> werte; // within the parameter's limits
};

inline const std::vector<Parameter> &Beobachtete()
{
    // Short values, so that a glued id makes another valid number of them.
    static const std::vector<Parameter> p = {
        {SOLLWERT1, "SOLLWERT1", {3, 5, 12, 47, -25}},
        {SOLLWERT2, "SOLLWERT2", {3, 30, 48, -2}},
        {TN_H, "TN_H", {3, 4, 35, 37, 47}},
        {OFFSET_RL, "OFFSET_RL", {-1, -19, 1, 9}},
        {SPERR_CODE, "SPERR_CODE", {1, 12, 123, 4711}},
    };
    return p;
}

struct Nachricht {
    QByteArray bytes; // with its boundary (end mark or NUL), when it has one
    QByteArray id;
    enum Art { Schreiben, Liste, Abgelehnt, Notiz, Stumm } art = Abgelehnt;
    int parameter = -1; // Schreiben: the index written
    int wert = 0;
    bool opcUa = false;
    int gateway = -1;         // Notiz: the counter after it, -1 unchanged
    bool formGerecht = false; // a known name with exactly its fields
    enum Grenze { Marke, Nul, NulMarke, NulInMarke, Keine } grenze = Marke;
    // With end marks, in the stream: where it begins, where its last field
    // begins, where it ends (after its boundary), and the boundaries the
    // unit sees in it (each where the next part begins).
    int anfang = 0, letztesFeld = 0, ende = 0;
    int fertig = 0; // where the unit has all of it (its first boundary after its id)
    bool nachRest = false; // the rest of a message a drop cut runs into it
    // Its last field is a name that takes no further fields: the next id
    // begins right after it.
    bool endetMitName = false;
    std::vector<int> grenzen;
};

class Strom {
public:
    struct Einstellung {
        bool marken = true;
        int schreibvorgaenge = 2000;
        bool remote = true;        // sio_remote at the start
        bool speicherNimmt = true; // the store takes writes at the start
        // Switches the store between taking writes and refusing them;
        // empty: it stays as it is. Remote mode changes along with it.
        std::function<void(bool nimmt)> speicher;
    };

    Strom(NodeProcess &bruecke, Zufall zufall, Einstellung e) : b(bruecke), z(std::move(zufall)), e(e)
    {
        b.SetzeSender([this](const QByteArray &n) { antworten.push_back(n); });
        b.SetzeUhr([this] { return jetzt; });
        for (const Parameter &p : Beobachtete())
            modell[p.index] = para(p.index);
        gateway = b.LinkdockAvailable;
        remote = e.remote;
        speicherNimmt = e.speicherNimmt;
        sio_remote = remote;
    }

    // Runs the writes; empty, or the first thing the unit did wrong.
    std::string Lauf(const std::function<bool()> &weiter = [] { return true; })
    {
        if (e.marken) {
            // The companion's first message, whole, its mark split over two
            // writes: from here on its end marks frame what it sends.
            Nachricht erste = neu(false);
            haengeAn(erste, Nachricht::Marke);
            erste = offen.back();
            const int schnitt = erste.ende - int(NodeProcess::EOM.size()) + 1 + int(z(NodeProcess::EOM.size()));
            schreibe(schnitt);
            if (fehler.empty() && schnitt < erste.ende)
                schreibe(erste.ende);
        }
        for (int w = 0; fehler.empty() && w < e.schreibvorgaenge && weiter(); ++w) {
            if (e.speicher && los(1)) {
                speicherNimmt = !speicherNimmt;
                e.speicher(speicherNimmt);
            }
            if (e.speicher && los(1))
                sio_remote = remote = !remote;
            if (e.marken)
                schreibeMarkiert();
            else
                schreibeOhneMarken();
        }
        return fehler;
    }

    int Geschrieben() const { return geschrieben; }
    int Nachrichten() const { return gezaehlt; }
    // What the run reached (for the test's report): parts dropped by a
    // bound, messages left without their mark, drops inside a mark and
    // inside the last field of a message without one (or the id after it),
    // dropped starts due an answer "1", glued messages due to be handled as
    // sent.
    int Verworfen() const { return verworfen; }
    int OhneMarke() const { return ohneMarke; }
    int InMarkeVerworfen() const { return inMarkeVerworfen; }
    int ImFeldVerworfen() const { return imFeldVerworfen; }
    int AbgelehntFaellig() const { return abgelehntFaellig; }
    int GeklebtGenau() const { return geklebtGenau; }

private:
    NodeProcess &b;
    Zufall z;
    Einstellung e;
    std::vector<QByteArray> antworten; // what the unit sent, since the last check
    std::map<int, T_INTEGER32> modell; // what the watched parameters must hold
    int gateway;
    bool remote, speicherNimmt;
    std::string fehler;
    int geschrieben = 0, gezaehlt = 0, verworfen = 0, ohneMarke = 0;
    int inMarkeVerworfen = 0, imFeldVerworfen = 0, abgelehntFaellig = 0, geklebtGenau = 0;
    int idZaehler = 0;
    qint64 jetzt = 0;
    // With end marks: the stream, how much of it is written, the messages
    // not yet whole; where the part the unit holds begins and since when;
    // how the boundary before the open messages is.
    QByteArray strom;
    int gesendet = 0;
    std::vector<Nachricht> offen;
    int teilAnfang = 0;
    qint64 teilSeit = 0;
    enum Vor { Sicher, NachForm, Unsicher } vor = Sicher;
    // Messages the unit is done with (a drop cut them, or they ended at a
    // NUL before their mark), whose rest is still to come.
    std::vector<Nachricht> abgebrochen;

    template <class T> const T &eins(const std::vector<T> &v) { return v[z(uint32_t(v.size()))]; }
    bool los(uint32_t prozent) { return z(100) < prozent; }

    QByteArray neueId()
    {
        // Ids of digits alone too: glued behind a value they make a number.
        const QByteArray zahl = QByteArray::number(++idZaehler);
        static const std::vector<QByteArray> vor = {"", "", "s", "w", "u", "n"};
        return eins(vor) + zahl;
    }
    Nachricht notiz(const QByteArray &name, int gw, bool form)
    {
        Nachricht n;
        n.id = "noreply";
        n.bytes = "noreply::%%::" + name;
        n.art = Nachricht::Notiz;
        n.gateway = gw;
        n.formGerecht = form;
        return n;
    }

    // One message as the companion sends it, without its boundary; a value
    // padded to about the size bound only where LANG allows.
    Nachricht neu(bool lang = true)
    {
        const QByteArray t = NodeProcess::MESSAGE_SPLIT;
        Nachricht n;
        n.id = neueId();
        const Parameter &p = eins(Beobachtete());
        const uint32_t art = z(100);
        if (art < 40) {
            n.art = Nachricht::Schreiben;
            n.formGerecht = true;
            n.parameter = p.index;
            n.wert = eins(p.werte);
            // Now and then padded with zeros to about the size bound.
            const QByteArray wert = QByteArray::number(n.wert);
            const QByteArray feld = lang && e.marken && los(2)
                                        ? (n.wert < 0 ? "-" : "")
                                              + QByteArray(GROESSENGRENZE - 60 + int(z(80)), '0')
                                              + QByteArray::number(std::abs(n.wert))
                                        : wert;
            n.bytes = n.id + t + "set_param" + t + p.id + t + feld;
            const uint32_t marke = z(4);
            if (marke > 1) {
                n.opcUa = marke == 3;
                n.bytes += t + (n.opcUa ? "1" : "0");
            }
        } else if (art < 55) {
            static const std::vector<QByteArray> falsch = {"4x7", "", "12.5", "40000", " 1", "0x1F", "1-"};
            static const std::vector<QByteArray> felder = {"::%%::x", "::%%::2", "::%%::01", "::%%::1::%%::1",
                                                           "::%%::set_param"};
            n.art = Nachricht::Abgelehnt;
            const QByteArray kopf = n.id + t + "set_param" + t + p.id;
            const QByteArray wert = QByteArray::number(eins(p.werte));
            switch (z(4)) {
            case 0: n.bytes = kopf + t + eins(falsch); n.formGerecht = true; break;
            case 1: n.bytes = kopf; break; // no value
            case 2: n.bytes = kopf + t + wert + eins(felder); break;
            default: n.bytes = n.id + t + "set_mode" + t + "NULL" + t + "NULL" + t + "NULL"; break;
            }
        } else if (art < 67) {
            static const std::vector<QByteArray> namen = {"no_such_request", "frobnicate::%%::x",
                                                          "new_request::%%::x", "SET_PARAM::%%::TN_H::%%::5"};
            n.art = Nachricht::Abgelehnt;
            n.bytes = n.id + t + eins(namen);
        } else if (art < 69) {
            n.art = Nachricht::Liste;
            n.formGerecht = true;
            n.endetMitName = true;
            n.bytes = n.id + t + "get_param_data";
        } else if (art < 71) {
            n.art = Nachricht::Abgelehnt;
            n.bytes = n.id + t + "get_param_data::%%::x";
        } else {
            static const std::vector<QByteArray> namen = {"readyToReceive", "outputProcessData",
                                                          "isLinkdockAvailableResponse::%%::1",
                                                          "isLinkdockAvailableResponse::%%::0", "somethingElse",
                                                          "readyToReceive::%%::x"};
            const QByteArray &name = eins(namen);
            n = notiz(name, name.endsWith("::%%::1") ? 3 : name.endsWith("::%%::0") ? 0 : -1,
                      name != "somethingElse" && name != "readyToReceive::%%::x");
            n.endetMitName = name == "readyToReceive" || name == "outputProcessData";
        }
        return n;
    }

    // A NUL after the last field (or in the mark): the field holds it, so
    // the message is not what a whole one would be.
    static void verdorben(Nachricht &n)
    {
        if (n.art != Nachricht::Notiz)
            n.art = Nachricht::Abgelehnt;
        n.gateway = -1;
    }

    // --- with end marks

    // Appends N to the stream with the boundary GRENZE.
    void haengeAn(Nachricht n, Nachricht::Grenze grenze)
    {
        n.grenze = grenze;
        n.anfang = strom.size();
        n.letztesFeld = n.anfang + n.bytes.lastIndexOf(NodeProcess::MESSAGE_SPLIT) + 6;
        strom += n.bytes;
        switch (grenze) {
        case Nachricht::Marke: strom += NodeProcess::EOM; break;
        case Nachricht::Nul:
            verdorben(n);
            strom += '\0';
            break;
        case Nachricht::NulMarke:
            verdorben(n);
            strom += '\0';
            n.grenzen.push_back(strom.size());
            strom += NodeProcess::EOM;
            break;
        case Nachricht::NulInMarke: {
            verdorben(n);
            const int l = 1 + int(z(uint32_t(NodeProcess::EOM.size() - 1)));
            strom += NodeProcess::EOM.left(l) + '\0';
            n.grenzen.push_back(strom.size());
            strom += NodeProcess::EOM.mid(l);
            break;
        }
        case Nachricht::Keine: ++ohneMarke; break;
        }
        n.ende = strom.size();
        if (grenze != Nachricht::Keine && grenze != Nachricht::NulInMarke)
            n.grenzen.push_back(n.ende);
        n.fertig = n.grenzen.empty() ? n.ende : n.grenzen[0];
        n.bytes = strom.mid(n.anfang);
        offen.push_back(n);
    }

    void schreibeMarkiert()
    {
        while (offen.empty() || strom.size() - gesendet < 200) {
            Nachricht n = neu();
            const bool lang = n.bytes.size() > 1000;
            const bool nachGrenze = offen.empty() || offen.back().grenze != Nachricht::Keine;
            uint32_t g = z(100);
            if (lang && g < 6)
                g = 50;
            // An id with a NUL in it: the message is not answered.
            if (!lang && nachGrenze && n.id.size() > 1 && los(3)) {
                const int bei = 1 + int(z(uint32_t(n.id.size() - 1)));
                n.bytes.insert(bei, '\0');
                n.art = Nachricht::Stumm;
                n.gateway = -1;
                n.formGerecht = false;
                haengeAn(n, Nachricht::Marke);
                offen.back().grenzen.insert(offen.back().grenzen.begin(), offen.back().anfang + bei + 1);
                continue;
            }
            haengeAn(n, g < 6 ? Nachricht::Keine
                            : g < 9 ? Nachricht::Nul
                                    : g < 10 ? Nachricht::NulMarke : g < 12 ? Nachricht::NulInMarke : Nachricht::Marke);
        }
        // Now and then a slow writer: a few bytes at a time, half a second
        // apart, so that the bound passes between reads of one start.
        if (los(2)) {
            for (int i = 0; i < 3 && fehler.empty(); ++i) {
                schreibe(std::min(gesendet + 1 + int(z(5)), int(strom.size())));
                gehe(400 + qint64(z(250)));
                if (los(50))
                    timer();
            }
            return;
        }
        // Up to the end of one of the next messages, or at any byte.
        int bis;
        bool heikel = false;
        if (los(30)) {
            size_t k = 0;
            while (k + 1 < offen.size() && offen[k].ende <= gesendet)
                ++k;
            k += z(uint32_t(std::min<size_t>(3, offen.size() - k)));
            bis = offen[k].ende;
        } else if (los(3) && !offen.empty() && offen[0].bytes.size() > 1000) {
            // Near the size bound of the part held.
            bis = teilAnfang + GROESSENGRENZE - 4 + int(z(8));
        } else if (los(5)) {
            bis = heikleStelle();
            heikel = true;
        } else {
            bis = gesendet + 1 + int(z(80));
        }
        schreibe(std::min(std::max(bis, gesendet + 1), int(strom.size())));
        if (!fehler.empty())
            return;
        // The clock: stands, moves a little, or passes the bound; the
        // bridge's timer fires now and then, early or late.
        if (heikel && los(50))
            gehe(ZEITGRENZE_MS + qint64(z(300)));
        else if (los(20))
            gehe(qint64(z(120)));
        else if (los(6))
            gehe(400 + qint64(z(300)));
        else if (los(3))
            gehe(ZEITGRENZE_MS + qint64(z(300)));
        if (los(8))
            timer();
    }

    // A byte where a bound that passes cuts hardest, in one of the next
    // messages: inside its mark (a NUL in it or not), or, when its mark was
    // left off, inside its last field or the id of the message after it.
    int heikleStelle()
    {
        size_t k = 0;
        while (k + 1 < offen.size() && offen[k].ende <= gesendet)
            ++k;
        size_t i = k + z(uint32_t(std::min<size_t>(3, offen.size() - k)));
        // Messages without their mark are few: one of the next is taken
        // more often.
        for (size_t j = k; j < std::min(offen.size(), k + 8) && los(50); ++j)
            if (offen[j].grenze == Nachricht::Keine) {
                i = j;
                break;
            }
        const Nachricht &n = offen[i];
        const int m = int(NodeProcess::EOM.size());
        switch (n.grenze) {
        case Nachricht::Marke:
        case Nachricht::NulMarke: return n.ende - m + 1 + int(z(uint32_t(m - 1)));
        case Nachricht::NulInMarke: return n.ende - m + int(z(uint32_t(m)));
        case Nachricht::Nul: return n.letztesFeld + int(z(uint32_t(n.ende - n.letztesFeld)));
        case Nachricht::Keine: break;
        }
        // The id after it is as long as the ids the companion gives.
        return n.letztesFeld + int(z(uint32_t(n.ende - n.letztesFeld + 6)));
    }

    void gehe(qint64 ms) { jetzt += ms; }

    void timer()
    {
        antworten.clear();
        std::vector<Gruppe> gruppen;
        if (gesendet > teilAnfang && jetzt - teilSeit >= ZEITGRENZE_MS)
            verwirf(gruppen);
        b.AngefangeneNachrichtVerfallen();
        pruefe(gruppen, "the timer");
    }

    // A group the unit has finished with, and how the oracle judges it.
    struct Gruppe {
        std::vector<Nachricht> nachrichten;
        bool genau;             // each of its messages exactly as sent
        bool verworfen = false; // held past a bound: nothing of it is carried out
        QByteArray abgelehnt = QByteArray(); // verworfen: the id due an answer "1" (its start certain)
    };

    // The protocol's names that take no further fields, and the others.
    static bool nameOhneFelder(const QByteArray &f)
    {
        return f == "readyToReceive" || f == "outputProcessData" || f == "outputChangeLog" || f == "get_param_data"
               || f == "get_param_metadata";
    }
    static bool name(const QByteArray &f)
    {
        return nameOhneFelder(f) || f == "isLinkdockAvailableResponse" || f == "set_param" || f == "set_pumpmode"
               || f == "set_thermocouple_type" || f == "set_mode";
    }

    // Messages glued between two boundaries, each as the unit gets it (up
    // to its boundary, a NUL kept, a mark not), that are cut where they
    // were sent: each but the last ends with a name that takes no further
    // fields, and each after the first has a name as its whole second
    // field and in no later one.
    static bool sicherGeschnitten(const std::vector<QByteArray> &texte)
    {
        for (size_t i = 0; i < texte.size(); ++i) {
            const std::vector<QByteArray> f = felder(texte[i]);
            if (f.size() < 2 || (i + 1 < texte.size() && (f.size() != 2 || !nameOhneFelder(f[1]))))
                return false;
            if (i > 0 && (!name(f[1]) || std::any_of(f.begin() + 2, f.end(), name)))
                return false;
        }
        return true;
    }
    static std::vector<QByteArray> felder(const QByteArray &bytes)
    {
        std::vector<QByteArray> f;
        for (int von = 0;;) {
            const int bei = bytes.indexOf(NodeProcess::MESSAGE_SPLIT, von);
            f.push_back(bytes.mid(von, bei < 0 ? -1 : bei - von));
            if (bei < 0)
                return f;
            von = bei + int(NodeProcess::MESSAGE_SPLIT.size());
        }
    }

    // The held part is dropped: its messages, and the open ones it cut,
    // are judged as a group that the unit may refuse or drop; where the
    // part begins a message at a certain start, the unit answers its id
    // "1".
    void verwirf(std::vector<Gruppe> &gruppen)
    {
        ++verworfen;
        Gruppe g{{}, false, true};
        size_t k = 0;
        while (k < offen.size() && offen[k].anfang < gesendet) {
            g.nachrichten.push_back(offen[k]);
            if (offen[k].ende > gesendet)
                abgebrochen.push_back(offen[k]);
            ++k;
        }
        // A whole message of its form, dropped alone and held exactly.
        const bool alleinGanz = k == 1 && offen[0].ende == gesendet && offen[0].anfang == teilAnfang
                                && offen[0].formGerecht && offen[0].grenze == Nachricht::Keine;
        const bool nachName = alleinGanz && offen[0].endetMitName;
        if (k > 0 && offen[0].anfang == teilAnfang && !offen[0].nachRest && offen[0].id != "noreply"
            && (vor == Sicher || (vor == NachForm && alleinGanz))
            && gesendet >= offen[0].anfang + offen[0].id.size() + NodeProcess::MESSAGE_SPLIT.size()) {
            g.abgelehnt = offen[0].id;
            ++abgelehntFaellig;
        }
        // The rest of a message cut without its mark runs into the next.
        const bool rest = !g.nachrichten.empty() && g.nachrichten.back().ende > gesendet
                          && g.nachrichten.back().grenze == Nachricht::Keine;
        offen.erase(offen.begin(), offen.begin() + long(k));
        if (rest && !offen.empty())
            offen[0].nachRest = true;
        imFeldVerworfen += rest;
        gruppen.push_back(std::move(g));
        // What comes next: after a mark still to come of the message the
        // drop cut (the unit finds it across the cut and any NULs in it) at
        // a certain start; after a message that ends with a name without
        // fields, dropped whole, a message of its own when it is one of its
        // form; anywhere else the last field held may hold the beginning of
        // the next id, and nothing is certain before the next mark.
        bool vorMarke = false;
        for (const Nachricht &n : abgebrochen)
            if (n.anfang < gesendet && gesendet < n.ende && n.grenze != Nachricht::Keine
                && n.grenze != Nachricht::Nul) {
                vorMarke = true;
                inMarkeVerworfen +=
                    gesendet > n.ende - int(NodeProcess::EOM.size()) - (n.grenze == Nachricht::NulInMarke);
            }
        vor = vorMarke ? Sicher : nachName ? NachForm : Unsicher;
        teilAnfang = gesendet;
        // A mark the drop cut ends no part the unit holds: what it holds
        // next begins with the mark's rest (the mark is found when that
        // part ends).
        const int m = int(NodeProcess::EOM.size());
        for (auto *liste : {&offen, &abgebrochen})
            for (Nachricht &n : *liste)
                n.grenzen.erase(std::remove_if(n.grenzen.begin(), n.grenzen.end(),
                                               [&](int grenze) {
                                                   return gesendet > grenze - m && gesendet < grenze
                                                          && strom.mid(grenze - m, m) == NodeProcess::EOM;
                                               }),
                                n.grenzen.end());
    }

    void schreibe(int bis)
    {
        const QByteArray w = strom.mid(gesendet, bis - gesendet);
        ++geschrieben;
        antworten.clear();
        std::vector<Gruppe> gruppen;
        // A part held past its bound is dropped before the read is taken.
        if (gesendet > teilAnfang && jetzt - teilSeit >= ZEITGRENZE_MS)
            verwirf(gruppen);
        const bool hielt = gesendet > teilAnfang;
        b.NimmAusgabe(w);
        gesendet = bis;
        // The unit's parts: the last boundary now written.
        int letzte = teilAnfang;
        for (const auto *liste : {&offen, &abgebrochen})
            for (const Nachricht &n : *liste)
                for (int g : n.grenzen)
                    if (g <= gesendet)
                        letzte = std::max(letzte, g);
        abgebrochen.erase(std::remove_if(abgebrochen.begin(), abgebrochen.end(),
                                         [&](const Nachricht &n) { return n.ende <= gesendet; }),
                          abgebrochen.end());
        if (letzte != teilAnfang || !hielt)
            teilSeit = jetzt;
        teilAnfang = letzte;
        // The groups now whole, in order.
        for (;;) {
            size_t k = 0;
            while (k < offen.size() && offen[k].grenze == Nachricht::Keine)
                ++k;
            if (k == offen.size() || offen[k].fertig > gesendet)
                break;
            Gruppe g{std::vector<Nachricht>(offen.begin(), offen.begin() + long(k + 1)), false};
            const Nachricht &n = g.nachrichten[0];
            const bool eigen = n.formGerecht && n.grenze != Nachricht::NulInMarke;
            std::vector<QByteArray> texte;
            for (const Nachricht &m : g.nachrichten) {
                const int bis = &m == &g.nachrichten.back() ? m.fertig : m.ende;
                const QByteArray text = strom.mid(m.anfang, bis - m.anfang);
                texte.push_back(text.endsWith(NodeProcess::EOM) ? text.chopped(NodeProcess::EOM.size()) : text);
            }
            g.genau = !n.nachRest
                      && (k == 0 ? vor == Sicher || (vor == NachForm && eigen)
                                 : vor == Sicher && sicherGeschnitten(texte));
            geklebtGenau += g.genau && k > 0;
            offen.erase(offen.begin(), offen.begin() + long(k + 1));
            // The unit has it at its NUL; a mark after the NUL is to come.
            if (g.nachrichten.back().ende > gesendet)
                abgebrochen.push_back(g.nachrichten.back());
            const Nachricht &letzteN = g.nachrichten.back();
            if (letzteN.grenze == Nachricht::Nul)
                vor = k == 0 && n.formGerecht && !n.nachRest ? NachForm : Unsicher;
            else
                vor = Sicher;
            gruppen.push_back(std::move(g));
        }
        // The size bound: the part held is dropped after the read.
        if (gesendet - teilAnfang > GROESSENGRENZE)
            verwirf(gruppen);
        pruefe(gruppen, w);
        if (strom.size() > (1 << 17) && offen.empty() && abgebrochen.empty()) {
            strom.remove(0, gesendet);
            teilAnfang -= gesendet;
            gesendet = 0;
        }
    }

    // The answers and values after a step, against the groups it finished.
    void pruefe(const std::vector<Gruppe> &gruppen, const QByteArray &w)
    {
        size_t a = 0;
        std::map<int, std::vector<int>> moeglich; // parameter -> values it may hold now
        std::vector<int> gatewayMoeglich{gateway};
        for (const Gruppe &g : gruppen) {
            gezaehlt += int(g.nachrichten.size());
            if (g.genau) {
                for (const Nachricht &n : g.nachrichten) {
                    std::vector<QByteArray> erwartet;
                    ganz(n, erwartet);
                    if (!erwartet.empty()) {
                        if (a >= antworten.size() || kurz(antworten[a]) != erwartet[0])
                            return melde("answer "
                                             + (a < antworten.size() ? kurz(antworten[a]).toStdString() : "none")
                                             + " where " + erwartet[0].toStdString() + " was due"
                                             + (g.nachrichten.size() > 1 ? " (glued, cut where sent)" : ""),
                                         w);
                        ++a;
                    }
                    if (n.gateway >= 0)
                        gatewayMoeglich = {n.gateway};
                    if (n.art == Nachricht::Schreiben && nimmt(n))
                        moeglich[n.parameter] = {n.wert};
                }
                continue;
            }
            std::set<QByteArray> beantwortet;
            for (; a < antworten.size(); ++a) {
                const QByteArray k = kurz(antworten[a]);
                const QByteArray id = k.left(k.lastIndexOf(':'));
                const QByteArray ist = k.mid(k.lastIndexOf(':') + 1);
                const Nachricht *n = nullptr;
                for (const Nachricht &m : g.nachrichten)
                    if (m.id == id && id != "noreply")
                        n = &m;
                if (!n)
                    break;
                if (!beantwortet.insert(id).second)
                    return melde("answered twice: " + k.toStdString(), w);
                const bool erlaubt = n->art != Nachricht::Stumm
                                     && (ist == "1"
                                         || (!g.verworfen && ist == "0" && n->art == Nachricht::Schreiben && nimmt(*n))
                                         || (!g.verworfen && ist == "list" && n->art == Nachricht::Liste));
                if (!erlaubt)
                    return melde("in a group, " + k.toStdString(), w);
                if (ist == "0")
                    moeglich[n->parameter].push_back(n->wert);
            }
            if (!g.abgelehnt.isEmpty() && !beantwortet.count(g.abgelehnt))
                return melde("no answer where " + g.abgelehnt.toStdString() + ":1 was due (a dropped start)", w);
            for (const Nachricht &n : g.nachrichten)
                if (n.gateway >= 0)
                    gatewayMoeglich.push_back(n.gateway);
        }
        if (a < antworten.size()) {
            std::string schritt;
            for (const Gruppe &g : gruppen) {
                schritt += g.genau ? " [" : " (";
                for (const Nachricht &n : g.nachrichten)
                    schritt += n.id.toStdString() + " ";
                schritt += g.genau ? "]" : ")";
            }
            return melde("answer " + kurz(antworten[a]).toStdString() + " to no message of this step:" + schritt, w);
        }
        pruefeWerte(moeglich, w);
        if (std::find(gatewayMoeglich.begin(), gatewayMoeglich.end(), int(b.LinkdockAvailable))
            == gatewayMoeglich.end())
            return melde("gateway counter " + std::to_string(b.LinkdockAvailable) + " set by no message", w);
        gateway = b.LinkdockAvailable;
    }

    // What must happen for a message handled exactly as sent: its answer
    // (appended to ERWARTET as "id:payload").
    void ganz(const Nachricht &n, std::vector<QByteArray> &erwartet) const
    {
        switch (n.art) {
        case Nachricht::Notiz:
        case Nachricht::Stumm: return;
        case Nachricht::Liste: erwartet.push_back(n.id + ":list"); return;
        case Nachricht::Abgelehnt: erwartet.push_back(n.id + ":1"); return;
        case Nachricht::Schreiben: erwartet.push_back(n.id + (nimmt(n) ? ":0" : ":1")); return;
        }
    }
    bool nimmt(const Nachricht &n) const { return speicherNimmt && (remote || !n.opcUa); }

    // A reply as "id:payload", a list as "id:list".
    static QByteArray kurz(const QByteArray &n)
    {
        const int t = n.indexOf(NodeProcess::MESSAGE_SPLIT);
        if (t < 0 || !n.endsWith(NodeProcess::EOM))
            return "malformed:" + n.left(60);
        const QByteArray nutzlast = n.mid(t + 6, n.size() - t - 6 - NodeProcess::EOM.size());
        const bool zahl = nutzlast == "0" || nutzlast == "1";
        return n.left(t) + ':' + (zahl ? nutzlast : QByteArray("list"));
    }

    // Each watched parameter holds a value of MOEGLICH (or, when none, what
    // it held); that is what it holds from now on.
    void pruefeWerte(std::map<int, std::vector<int>> &moeglich, const QByteArray &w)
    {
        for (const Parameter &p : Beobachtete()) {
            const T_INTEGER32 ist = para(T_INTEGER16(p.index));
            std::vector<int> &werte = moeglich[p.index];
            if (werte.empty())
                werte.push_back(modell[p.index]);
            if (std::find(werte.begin(), werte.end(), ist) == werte.end())
                return melde(std::string("parameter ") + p.id + " holds " + std::to_string(ist)
                                 + ", a value no message stored whole (due: " + std::to_string(werte[0]) + ")",
                             w);
            modell[p.index] = ist;
        }
    }

    void melde(const std::string &was, const QByteArray &w)
    {
        if (!fehler.empty())
            return;
        fehler = "write " + std::to_string(geschrieben) + " (" + w.toPercentEncoding("", "").left(300).toStdString()
                 + "): " + was;
    }

    // --- without end marks

    void schreibeOhneMarken()
    {
        // One to three messages; a NUL may end one of them, and then the
        // next begins a group of its own.
        std::vector<Gruppe> gruppen(1, Gruppe{{}, false});
        const uint32_t anzahl = los(50) ? 1 : 2 + z(2);
        QByteArray w;
        for (uint32_t i = 0; i < anzahl; ++i) {
            Nachricht n = neu();
            // A read that ends with the beginning of an end mark waits for
            // the next: the last message never ends with one here.
            const bool nul = los(8) || (i + 1 == anzahl && n.bytes.endsWith(':'));
            if (nul) {
                n.bytes += '\0';
                verdorben(n);
            }
            n.grenze = nul ? Nachricht::Nul : Nachricht::Keine;
            w += n.bytes;
            gruppen.back().nachrichten.push_back(n);
            if (nul && i + 1 < anzahl)
                gruppen.push_back(Gruppe{{}, false});
        }
        // Alone between two boundaries: exactly as sent where its start is
        // certain (a write's start after a write that did not end with a
        // NUL), or where it is a whole message of its form behind a NUL
        // that ended one alone.
        for (Gruppe &g : gruppen) {
            const bool allein = g.nachrichten.size() == 1;
            std::vector<QByteArray> texte;
            for (const Nachricht &n : g.nachrichten)
                texte.push_back(n.bytes);
            g.genau = allein ? vor == Sicher || (vor == NachForm && g.nachrichten[0].formGerecht)
                             : vor == Sicher && sicherGeschnitten(texte);
            geklebtGenau += g.genau && !allein;
            const Nachricht &letzte = g.nachrichten.back();
            vor = letzte.grenze != Nachricht::Nul ? Sicher : allein && letzte.formGerecht ? NachForm : Unsicher;
        }
        ++geschrieben;
        antworten.clear();
        b.NimmAusgabe(w);
        pruefe(gruppen, w);
    }
};

} // namespace nodestrom
