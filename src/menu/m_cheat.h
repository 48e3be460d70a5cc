// Cheat codes: the table of words typed during play and their matching.
#pragma once

#include <cstdint>

// When a cheat is refused.
enum
{
    always = 0,
    not_dm = 1,   // in deathmatch, unless playing a demo
    not_coop = 2, // in a cooperative network game
    not_net = not_dm | not_coop,
    not_demo = 4, // while recording or playing a demo
    not_menu = 8, // while a menu is open
    not_deh = 16, // once a patch changed a longer word that begins with this one
};

// A cheat's handler: without argument, with the table's argument, or with the
// characters typed after the word.
struct cheatfunc_t
{
    void (*v)() = nullptr;
    void (*i)(int) = nullptr;
    void (*s)(char *) = nullptr;
    constexpr cheatfunc_t(void (*f)()) : v(f) {}
    constexpr cheatfunc_t(void (*f)(int)) : i(f) {}
    constexpr cheatfunc_t(void (*f)(char *)) : s(f) {}
    constexpr cheatfunc_t() {}
};

struct cheat_s
{
    const char *cheat;     // the word; a patch may replace it before the first key
    const char *deh_cheat; // the name under which a patch replaces the word, or null
    int when;              // refusal flags above
    cheatfunc_t func;
    int arg;               // the handler's argument; -n: n characters follow the word
    uint64_t code, mask;   // the word compiled for matching (first key press)
    bool deh_modified;     // a patch changed a longer word of which this is a prefix
};

// The table, ended by an entry whose word is null.
extern cheat_s cheat[];

// Offers one key-down of play to the cheats; true when the cheat system used
// it (a pending argument character or the last letter of a word).
bool M_FindCheats(int key);

// Forgets the compiled words and what was typed: the next key compiles the
// table's words as they are then (after a patch or a reset changed them).
void M_ResetCheats();
