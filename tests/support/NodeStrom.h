#pragma once
// A random companion for the bridge's reading: messages as a companion
// sends them (writes, notices, list requests, malformed writes, unknown
// names), written to the bridge in socket writes that glue and split them,
// and an oracle that says from the messages sent what the unit must have
// done after every write. Used by the random test and by the fuzz target
// (there the fuzzer's bytes are the random source); no test framework.
//
// With end marks every message is ended by "::%EOM%::" or by a NUL (the
// companion's protocol makes both boundaries) and the writes cut the
// stream at any byte. A message counts as sent whole once every byte up to
// its boundary was written, and then, in the order sent:
//   - a write of a value within its parameter's limits, with at most the
//     OPC UA mark "0" or "1", is answered "0" and stores its value (when
//     the store takes writes and, for the mark "1", in remote mode; else
//     "1" and nothing);
//   - a list request is answered with a list;
//   - every other request (a value that is not exactly a number, a field
//     missing or more, an unknown name, a NUL in its last field) is
//     answered "1" and changes nothing;
//   - a notice is not answered; the gateway answer "1" or "0" sets the
//     gateway counter to 3 or 0, unless a NUL spoils its field.
// Nothing else may happen: no other answer, no other stored value.
//
// Without end marks each write holds whole messages. A message alone
// between the boundaries the companion made (its write's start and end, a
// NUL) must be handled as above. Where several are glued, which of them
// can be told apart is not the sender's to say; the unit may then refuse
// or drop any of them, but may answer only the ids of that write, each at
// most once, never answer "0" or a list to a request that the rules above
// do not answer so, store only a value that a write of that group sent
// whole and was answered "0" for, and set the gateway counter only as one
// of the group's gateway answers says. (An unknown name "0" or "1" glued
// behind a write's value reads exactly as its OPC UA mark, so the unknown
// names here are words.)

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/NodeProcess.h"

#include <QByteArray>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nodestrom {

// A random number below N (N > 0).
using Zufall = std::function<uint32_t(uint32_t n)>;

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
    enum Art { Schreiben, Liste, Abgelehnt, Notiz } art = Abgelehnt;
    int parameter = -1; // Schreiben: the index written
    int wert = 0;
    bool opcUa = false;
    int gateway = -1; // Notiz: the counter after it, -1 unchanged
};

class Strom {
public:
    struct Einstellung {
        bool marken = true;
        int schreibvorgaenge = 2000;
        bool remote = true;        // sio_remote as the run has it
        bool speicherNimmt = true; // the store takes writes
    };

    Strom(NodeProcess &bruecke, Zufall zufall, Einstellung e) : b(bruecke), z(std::move(zufall)), e(e)
    {
        b.SetzeSender([this](const QByteArray &n) { antworten.push_back(n); });
        for (const Parameter &p : Beobachtete())
            modell[p.index] = para(p.index);
        gateway = b.LinkdockAvailable;
    }

    // Runs the writes; empty, or the first thing the unit did wrong.
    std::string Lauf(const std::function<bool()> &weiter = [] { return true; })
    {
        if (e.marken) {
            // The companion's first message, whole: from here on its end
            // marks frame what it sends.
            Nachricht bereit = notiz("readyToReceive", -1);
            bereit.bytes += NodeProcess::EOM;
            offen.push_back(bereit);
            ende.push_back(bereit.bytes.size());
            strom = bereit.bytes;
            schreibe(strom.size());
        }
        for (int w = 0; fehler.empty() && w < e.schreibvorgaenge && weiter(); ++w) {
            if (e.marken)
                schreibeMarkiert();
            else
                schreibeOhneMarken();
        }
        return fehler;
    }

    int Geschrieben() const { return geschrieben; }
    int Nachrichten() const { return gezaehlt; }

private:
    NodeProcess &b;
    Zufall z;
    Einstellung e;
    std::vector<QByteArray> antworten; // what the unit sent, since the last check
    std::map<int, T_INTEGER32> modell; // what the watched parameters must hold
    int gateway;
    std::string fehler;
    int geschrieben = 0, gezaehlt = 0;
    int idZaehler = 0;
    // With end marks: the stream, how much of it is written, and the
    // messages not yet whole with where each ends in the stream.
    QByteArray strom;
    int gesendet = 0;
    std::vector<Nachricht> offen;
    std::vector<int> ende;

    template <class T> const T &eins(const std::vector<T> &v) { return v[z(uint32_t(v.size()))]; }
    bool los(uint32_t prozent) { return z(100) < prozent; }

    QByteArray neueId()
    {
        // Ids of digits alone too: glued behind a value they make a number.
        const QByteArray zahl = QByteArray::number(++idZaehler);
        static const std::vector<QByteArray> vor = {"", "", "s", "w", "u", "n"};
        return eins(vor) + zahl;
    }
    Nachricht notiz(const QByteArray &name, int gw)
    {
        Nachricht n;
        n.id = "noreply";
        n.bytes = "noreply::%%::" + name;
        n.art = Nachricht::Notiz;
        n.gateway = gw;
        return n;
    }

    // One message as the companion sends it, without its boundary.
    Nachricht neu()
    {
        const QByteArray t = NodeProcess::MESSAGE_SPLIT;
        Nachricht n;
        n.id = neueId();
        const Parameter &p = eins(Beobachtete());
        const uint32_t art = z(100);
        if (art < 40) {
            n.art = Nachricht::Schreiben;
            n.parameter = p.index;
            n.wert = eins(p.werte);
            n.bytes = n.id + t + "set_param" + t + p.id + t + QByteArray::number(n.wert);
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
            case 0: n.bytes = kopf + t + eins(falsch); break;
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
            n = notiz(name, name.endsWith("::%%::1") ? 3 : name.endsWith("::%%::0") ? 0 : -1);
        }
        return n;
    }

    // A NUL after the last field: the field holds it, so the message is
    // not what a whole one would be.
    static void mitNul(Nachricht &n)
    {
        n.bytes += '\0';
        if (n.art != Nachricht::Notiz)
            n.art = Nachricht::Abgelehnt;
        n.gateway = -1;
    }

    // --- with end marks

    void schreibeMarkiert()
    {
        while (strom.size() - gesendet < 200) {
            Nachricht n = neu();
            // Mostly its end mark; sometimes a NUL (then the next message
            // follows it at once), sometimes both.
            // The message is whole at its first boundary.
            const uint32_t grenze = z(20);
            if (grenze < 2)
                mitNul(n);
            else
                n.bytes += NodeProcess::EOM;
            strom += n.bytes;
            offen.push_back(n);
            ende.push_back(strom.size());
            if (grenze == 1)
                strom += NodeProcess::EOM;
        }
        // Up to the end of one of the next messages, or at any byte.
        int bis;
        if (los(30)) {
            size_t k = 0;
            while (k + 1 < ende.size() && ende[k] <= gesendet)
                ++k;
            k += z(uint32_t(std::min<size_t>(3, ende.size() - k)));
            bis = ende[k];
        } else {
            bis = gesendet + 1 + int(z(80));
        }
        schreibe(std::min(bis, int(strom.size())));
    }

    void schreibe(int bis)
    {
        const QByteArray w = strom.mid(gesendet, bis - gesendet);
        gesendet = bis;
        ++geschrieben;
        antworten.clear();
        b.NimmAusgabe(w);
        // The messages now whole, in order.
        std::vector<QByteArray> erwartet;
        size_t k = 0;
        while (k < offen.size() && ende[k] <= gesendet) {
            ganz(offen[k], erwartet);
            ++k;
        }
        offen.erase(offen.begin(), offen.begin() + long(k));
        ende.erase(ende.begin(), ende.begin() + long(k));
        if (antworten.size() != erwartet.size()) {
            melde("answers: " + std::to_string(antworten.size()) + " where " + std::to_string(erwartet.size())
                      + " were due",
                  w);
            return;
        }
        for (size_t i = 0; i < erwartet.size(); ++i)
            if (kurz(antworten[i]) != erwartet[i])
                return melde("answer " + kurz(antworten[i]).toStdString() + " where " + erwartet[i].toStdString()
                                 + " was due",
                             w);
        pruefeWerte(w);
        if (b.LinkdockAvailable != gateway)
            melde("gateway counter " + std::to_string(b.LinkdockAvailable) + " where " + std::to_string(gateway)
                      + " was due",
                  w);
        if (strom.size() > (1 << 16)) {
            strom.remove(0, gesendet);
            for (int &x : ende)
                x -= gesendet;
            gesendet = 0;
        }
    }

    // What must happen for a message sent whole: its answer (appended to
    // ERWARTET as "id:payload"), and the model updated.
    void ganz(const Nachricht &n, std::vector<QByteArray> &erwartet)
    {
        ++gezaehlt;
        switch (n.art) {
        case Nachricht::Notiz:
            if (n.gateway >= 0)
                gateway = n.gateway;
            return;
        case Nachricht::Liste: erwartet.push_back(n.id + ":list"); return;
        case Nachricht::Abgelehnt: erwartet.push_back(n.id + ":1"); return;
        case Nachricht::Schreiben:
            if (!nimmt(n)) {
                erwartet.push_back(n.id + ":1");
                return;
            }
            erwartet.push_back(n.id + ":0");
            modell[n.parameter] = n.wert;
            return;
        }
    }
    bool nimmt(const Nachricht &n) const { return e.speicherNimmt && (e.remote || !n.opcUa); }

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

    void pruefeWerte(const QByteArray &w)
    {
        for (const auto &[index, wert] : modell)
            if (para(T_INTEGER16(index)) != wert)
                return melde("parameter " + std::to_string(index) + " holds " + std::to_string(para(T_INTEGER16(index)))
                                 + " where " + std::to_string(wert) + " was due",
                             w);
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
        std::vector<std::vector<Nachricht>> gruppen(1);
        const uint32_t anzahl = los(50) ? 1 : 2 + z(2);
        QByteArray w;
        for (uint32_t i = 0; i < anzahl; ++i) {
            Nachricht n = neu();
            const bool nul = los(8);
            if (nul)
                mitNul(n);
            w += n.bytes;
            gruppen.back().push_back(n);
            if (nul && i + 1 < anzahl)
                gruppen.emplace_back();
        }
        ++geschrieben;
        antworten.clear();
        b.NimmAusgabe(w);

        std::map<QByteArray, QByteArray> antwortVon; // id -> payload
        for (const QByteArray &a : antworten) {
            const QByteArray k = kurz(a);
            const int d = k.indexOf(':');
            if (antwortVon.count(k.left(d)))
                return melde("answered twice: " + k.toStdString(), w);
            antwortVon[k.left(d)] = k.mid(d + 1);
        }
        std::map<QByteArray, const Nachricht *> gesandt;
        for (const auto &g : gruppen)
            for (const Nachricht &n : g)
                gesandt[n.id] = &n;
        for (const auto &[id, nutzlast] : antwortVon) {
            const auto it = gesandt.find(id);
            if (it == gesandt.end() || id == "noreply")
                return melde("answer to an id not sent: " + id.toStdString(), w);
        }

        std::vector<QByteArray> erwartet;
        const int gatewayVorher = gateway;
        std::vector<int> gatewayMoeglich{gatewayVorher};
        std::map<int, std::vector<int>> moeglich; // parameter -> values it may hold now
        for (const auto &g : gruppen) {
            if (g.size() == 1) {
                // Alone between boundaries: exactly as sent.
                const Nachricht &n = g[0];
                erwartet.clear();
                ganz(n, erwartet);
                const QByteArray soll = erwartet.empty() ? QByteArray() : erwartet[0];
                const auto it = antwortVon.find(n.id);
                const QByteArray ist = it == antwortVon.end() ? QByteArray() : n.id + ':' + it->second;
                if (n.id != "noreply" && ist != soll)
                    return melde("alone in its write, " + n.id.toStdString() + " answered \"" + ist.toStdString()
                                     + "\" where \"" + soll.toStdString() + "\" was due",
                                 w);
                if (n.gateway >= 0)
                    gatewayMoeglich = {n.gateway};
                if (n.art == Nachricht::Schreiben && nimmt(n))
                    moeglich[n.parameter] = {n.wert};
                continue;
            }
            ++gezaehlt;
            for (const Nachricht &n : g) {
                if (n.gateway >= 0)
                    gatewayMoeglich.push_back(n.gateway);
                const auto it = antwortVon.find(n.id);
                if (it == antwortVon.end())
                    continue;
                const QByteArray &ist = it->second;
                const bool erlaubt = ist == "1" || (ist == "0" && n.art == Nachricht::Schreiben && nimmt(n))
                                     || (ist == "list" && n.art == Nachricht::Liste);
                if (!erlaubt)
                    return melde("glued, " + n.id.toStdString() + " answered " + ist.toStdString(), w);
                if (ist == "0")
                    moeglich[n.parameter].push_back(n.wert);
            }
        }
        for (const Parameter &p : Beobachtete()) {
            const T_INTEGER32 ist = para(T_INTEGER16(p.index));
            std::vector<int> werte = moeglich[p.index];
            if (werte.empty())
                werte.push_back(modell[p.index]);
            if (std::find(werte.begin(), werte.end(), ist) == werte.end())
                return melde(std::string("parameter ") + p.id + " holds " + std::to_string(ist)
                                 + ", a value no message of the write stored whole",
                             w);
            modell[p.index] = ist;
        }
        if (std::find(gatewayMoeglich.begin(), gatewayMoeglich.end(), int(b.LinkdockAvailable))
            == gatewayMoeglich.end())
            return melde("gateway counter " + std::to_string(b.LinkdockAvailable) + " set by no message", w);
        gateway = b.LinkdockAvailable;
    }
};

} // namespace nodestrom
