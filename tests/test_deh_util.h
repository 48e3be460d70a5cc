// Helpers for the patch loader tests: applying a patch text through a file
// and reading the log back, and a copy of every table a patch can write so
// that a test can compare and restore them.
#pragma once

#include "test_wad_util.h"

#include "d_deh.h"
#include "d_items.h"
#include "g_game.h"
#include "info.h"
#include "m_cheat.h"
#include "p_inter.h"
#include "p_pspr.h"
#include "sounds.h"
#include "z_zone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dehtest
{

// Binary mode keeps CR characters as they are. A file that cannot be opened gives an empty string,
// not an error, so a missing log shows up as a failed search in the caller.
inline std::string ReadText(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Replaces what the file held. The stream is flushed and closed on return, so the loader can open
// the finished file at once.
inline void WriteText(const std::string &path, const std::string &text)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

// Puts a CR before every LF, so "a\nb" becomes "a\r\nb". Text that already has CRLF would get a
// second CR.
inline std::string ToCRLF(const std::string &s)
{
    std::string out;
    for (char c : s)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Applies a patch text from a file in dir and returns its log.
inline std::string Apply(const wadtest::TempDir &dir, const std::string &text, const std::string &name = "p.deh",
                         std::string log = "")
{
    std::string file = dir / name;
    // An empty log name means log.txt in the same directory, which callers in one test share from
    // call to call.
    if (log.empty())
        log = dir / "log.txt";
    WriteText(file, text);
    // The device must not be removed like an ordinary log; with it the returned text is empty.
    if (log != "/dev/null")
        std::remove(log.c_str()); // later patches of a run append to the log
    // The caller must not be capturing standard output itself, since captures cannot be nested.
    // What is printed here is thrown away.
    testing::internal::CaptureStdout();
    ProcessDehFile(file.c_str(), log.c_str(), 0);
    testing::internal::GetCapturedStdout();
    return ReadText(log);
}

// Every table a patch writes, copied.
struct Tables
{
    // The member initializers do the copying, so constructing a Tables is taking the snapshot.
    // Copies are shallow: names and texts are kept as pointers, and the strings they point to must
    // stay alive and unchanged until the last Restore or Dump.
    std::vector<state_t> st{states, states + NUMSTATES};
    std::vector<mobjinfo_t> mi{mobjinfo, mobjinfo + NUMMOBJTYPES};
    std::vector<const char *> spr{sprnames, sprnames + NUMSPRITES};
    std::vector<sfxinfo_t> sfx{S_sfx, S_sfx + NUMSFX};
    std::vector<musicinfo_t> mus{S_music, S_music + NUMMUSIC};
    std::vector<weaponinfo_t> weap{weaponinfo, weaponinfo + NUMWEAPONS};
    std::vector<int32_t> ammo{maxammo, maxammo + NUMAMMO}, clip{clipammo, clipammo + NUMAMMO};
    // Addresses of the single variables; misc holds their values in the same order. A variable
    // added here is saved, restored and dumped with no other change.
    std::vector<int *> miscp{&initial_health, &initial_bullets, &maxhealth, &max_armor, &green_armor_class,
                             &blue_armor_class, &max_soul, &soul_health, &mega_health, &god_health,
                             &zqfa_armor, &zqfa_armor_class, &zqkfa_armor, &zqkfa_armor_class, &bfgcells};
    std::vector<int> misc;
    std::vector<int> par{&pars[0][0], &pars[0][0] + 40}, cpar{cpars, cpars + 32};
    std::vector<const char *> texts;
    std::vector<std::pair<const char *, bool>> cheats;
    bool dpars = deh_pars;

    Tables()
    {
        for (int *p : miscp)
            misc.push_back(*p);
        for (int i = 0; i < deh_numstrlookup; i++)
            texts.push_back(*deh_strlookup[i].ppstr);
        // The cheat table has no count and ends at the entry whose cheat pointer is null.
        for (int i = 0; cheat[i].cheat; i++)
            cheats.push_back({cheat[i].cheat, cheat[i].deh_modified});
    }

    // Writes the snapshot back over the live tables and leaves the snapshot itself alone, so it
    // can be called before every patch of a run.
    void Restore() const
    {
        std::copy(st.begin(), st.end(), states);
        std::copy(mi.begin(), mi.end(), mobjinfo);
        std::copy(spr.begin(), spr.end(), sprnames);
        std::copy(sfx.begin(), sfx.end(), S_sfx);
        std::copy(mus.begin(), mus.end(), S_music);
        std::copy(weap.begin(), weap.end(), weaponinfo);
        std::copy(ammo.begin(), ammo.end(), maxammo);
        std::copy(clip.begin(), clip.end(), clipammo);
        for (size_t i = 0; i < miscp.size(); i++)
            *miscp[i] = misc[i];
        std::copy(par.begin(), par.end(), &pars[0][0]);
        std::copy(cpar.begin(), cpar.end(), cpars);
        // Goes through ppstr to set the text variables themselves; texts has the same order as
        // deh_strlookup.
        for (int i = 0; i < deh_numstrlookup; i++)
            *deh_strlookup[i].ppstr = texts[i];
        // Bounded by the number saved, not by the null end mark. The flag goes back with the text
        // so that the cheat no longer counts as modified.
        for (size_t i = 0; i < cheats.size(); i++)
        {
            cheat[i].cheat = cheats[i].first;
            cheat[i].deh_modified = cheats[i].second;
        }
        deh_pars = dpars;
    }

    // Everything as text, names and texts by value.
    std::string Dump() const
    {
        // Prints the copies, not the live tables, so seeing the present state takes a new Tables.
        // A text replaced by an equal one at another address gives the same dump.
        std::ostringstream o;
        for (const state_t &s : st)
            o << s.sprite << ' ' << s.frame << ' ' << s.tics << ' ' << (void *)s.action << ' ' << s.nextstate << ' '
              << s.misc1 << ' ' << s.misc2 << '\n';
        for (const mobjinfo_t &m : mi)
        {
            const int32_t *f = &m.vornednum;
            // The loop below reads the structure as 23 integers starting at its first field; a
            // change in its size stops the build here until the count is adjusted.
            static_assert(sizeof(mobjinfo_t) == 23 * sizeof(int32_t));
            for (int i = 0; i < 23; i++)
                o << f[i] << ' ';
            o << '\n';
        }
        for (const char *s : spr)
            o << s << ' ';
        for (const sfxinfo_t &s : sfx)
            o << s.name << ' ' << s.singularity << ' ' << s.priority << ' ' << (void *)s.link << ' ' << s.pitch
              << ' ' << s.volume << ' ' << s.usefulness << ' ' << s.lumpnum << '\n';
        // A null name is printed as "-", because streaming a null char pointer is undefined.
        for (const musicinfo_t &m : mus)
            o << (m.name ? m.name : "-") << ' ';
        for (const weaponinfo_t &w : weap)
            o << w.ammo << ' ' << w.upstate << ' ' << w.downstate << ' ' << w.readystate << ' ' << w.atkstate
              << ' ' << w.flashstate << '\n';
        for (size_t i = 0; i < ammo.size(); i++)
            o << ammo[i] << '/' << clip[i] << ' ';
        for (int v : misc)
            o << v << ' ';
        for (int v : par)
            o << v << ' ';
        for (int v : cpar)
            o << v << ' ';
        // The brackets mark where each text begins and ends, so blanks at either end show in a
        // comparison.
        for (const char *t : texts)
            o << '[' << t << "]\n";
        for (const auto &c : cheats)
            o << c.first << ' ' << c.second << '\n';
        o << dpars;
        return o.str();
    }
};

} // namespace dehtest
