// The patch loader: what each block writes, INCLUDE and NOTEXT, CRLF
// patches, lumps, and the log.

#include "test_deh_util.h"

#include "p_enemy.h"
#include "p_mobj.h"
#include "w_wad.h"

#include <functional>
#include <set>

using namespace dehtest;
using wadtest::TempDir;

namespace
{

// Feeds small patches to the loader and checks the global game tables and the log it leaves
// behind. A Tables object is a snapshot of what a patch can write: tests take one before patching,
// compare its Dump with that of a fresh one, and call Restore to undo a patch. Apply writes a
// patch into the temporary directory, loads it and returns the log, while the later tests call
// ProcessDehFile directly for lumps, log files and the stored log. Because the tables are global,
// a Restore has to come between patches that must not see each other's changes.
struct Case
{
    // Shown by SCOPED_TRACE when a check in this case fails.
    const char *name;
    std::string patch;
    // Runs after the patch was applied. The first argument is the snapshot from before it, so a
    // check can show that a refused value left its field alone without repeating the default.
    std::function<void(const Tables &before, const std::string &log)> check;
};

// Finds a text by the address of its variable, not by its contents, because a patch may have
// changed the contents. The index also fits the texts list of a Tables snapshot.
int TextIndex(const char **pp)
{
    for (int i = 0; i < deh_numstrlookup; i++)
        if (deh_strlookup[i].ppstr == pp)
            return i;
    // ADD_FAILURE records the failure but lets the function go on, so it returns 0 to give the
    // caller an index it can use.
    ADD_FAILURE() << "not a changeable text";
    return 0;
}

// Checks that nothing a patch can write has changed.
void Unchanged(const Tables &before, const std::string &log)
{
    // The temporary Tables object captures the state after the patch. Comparing whole dumps also
    // catches a write that landed in an unrelated entry.
    EXPECT_EQ(Tables().Dump(), before.Dump()) << log;
}

TEST(DehPatch, SnippetsChangeTheirFields)
{
    Z_Init();
    TempDir dir;
    // Taken before any case runs, since one case overwrites this action and then needs the old
    // value.
    const actionf_t orig45 = states[45].action;
    const std::vector<Case> cases = {
        {"bits by names", "Thing 2\nBits = SOLID+SHOOTABLE|COUNTKILL\n",
         [](const Tables &, const std::string &) { EXPECT_EQ(mobjinfo[MT_POSSESSED].flags, 0x400006); }},
        {"bits by names with commas, spaces and any case", "Thing 2\nBits = solid, Shootable  COUNTKILL,TRANSLUCENT\n",
         [](const Tables &, const std::string &) { EXPECT_EQ((uint32_t)mobjinfo[MT_POSSESSED].flags, 0x80400006u); }},
        {"bits by number", "Thing 2\nBits = 6\n",
         [](const Tables &, const std::string &) { EXPECT_EQ(mobjinfo[MT_POSSESSED].flags, 6); }},
        {"bits zero clears", "Thing 2\nBits = 0\n",
         [](const Tables &, const std::string &) { EXPECT_EQ(mobjinfo[MT_POSSESSED].flags, 0); }},
        {"unknown bit names are skipped", "Thing 2\nBits = SOLID+WOBBLY+SHOOTABLE\n",
         [](const Tables &, const std::string &log) {
             // SOLID is 2 and SHOOTABLE is 4. The unknown name adds nothing, and the names after
             // it are still read.
             EXPECT_EQ(mobjinfo[MT_POSSESSED].flags, 6);
             EXPECT_NE(log.find("Could not find bit mnemonic WOBBLY"), std::string::npos);
         }},
        {"thing values, hex and octal, and refused numbers",
         "Thing 12 (Imp)\nHit points = 0x40\nMass = 010\nSpeed = 12\nInitial frame = 968\nAlert sound = 109\n"
         "Death sound = 3\nWidth = 4294967297\nNo such key = 5\nReaction time=9\n   Pain chance   =   77\n",
         [](const Tables &b, const std::string &) {
             // Thing numbers in a patch count from 1, so Thing 2 is MT_POSSESSED and Thing 12 is
             // MT_TROOP, and Thing 0 names nothing. Frame numbers index their table directly.
             const mobjinfo_t &m = mobjinfo[MT_TROOP];
             EXPECT_EQ(m.spawnhealth, 64);
             // A leading 0 makes the number octal, so 010 is 8, just as 0x40 above is 64.
             EXPECT_EQ(m.mass, 8);
             EXPECT_EQ(m.speed, 12);
             // 968 is one past the last state and 109 below is one past the last sound. Such
             // values are dropped rather than clamped, so both fields keep what the snapshot
             // holds.
             EXPECT_EQ(m.spawnstate, b.mi[MT_TROOP].spawnstate);
             EXPECT_EQ(m.seesound, b.mi[MT_TROOP].seesound);
             EXPECT_EQ(m.deathsound, 3);
             // 4294967297 is 2^32 + 1, which leaves 1. Block numbers are not cut this way: Thing
             // 4294967298 must change nothing, although its low 32 bits would name Thing 2.
             EXPECT_EQ(m.radius, 1) << "the low 32 bits";
             EXPECT_EQ(m.reactiontime, 9) << "no space before =";
             EXPECT_EQ(m.painchance, 77);
         }},
        {"things out of range change nothing",
         "Thing 0\nHit points = 1\n\nThing 140\nHit points = 1\n\nThing 4294967298\nHit points = 1\n", Unchanged},
        {"frame fields", "Frame 12\nSprite number = 3\nSprite subnumber = 32770\nDuration = -1\nNext frame = 15\n"
                         "Unknown 1 = 5\nUnknown 2 = -3\nCodep Frame = 7\n",
         [](const Tables &b, const std::string &log) {
             const state_t &s = states[12];
             EXPECT_EQ(s.sprite, 3);
             // 32770 is 0x8002: frame 2 with the full-bright bit 0x8000 set. The range check has
             // to leave that bit out, because the next case wants a plain 29 refused.
             EXPECT_EQ(s.frame, 0x8002);
             EXPECT_EQ(s.tics, -1);
             EXPECT_EQ(s.nextstate, 15);
             EXPECT_EQ(s.misc1, 5);
             EXPECT_EQ(s.misc2, -3);
             // A Codep Frame line belongs in a Pointer block. Here it is only logged, and the
             // state keeps its action.
             EXPECT_EQ(s.action, b.st[12].action) << "no action from a Frame block";
             EXPECT_NE(log.find(" - codep, should not be set in Frame section!"), std::string::npos);
         }},
        {"frame values out of range", "Frame 12\nSprite number = 139\nSprite subnumber = 29\nNext frame = -1\n"
                                      "\nFrame 968\nDuration = 3\n\nFrame -1\nDuration = 3\n",
         Unchanged},
        {"codep frame takes the action a state had before any patch",
         "[CODEPTR]\nFRAME 45 = Explode\n\nPointer 3 (Frame 12)\nCodep Frame = 45\n",
         [orig45](const Tables &, const std::string &) {
             EXPECT_EQ(states[45].action, A_Explode);
             // The CODEPTR block has already put A_Explode into state 45, yet state 12 gets the
             // older action. The loader must therefore copy from actions saved before patching,
             // not from the live table. The target is the frame in parentheses, 12, and not the
             // pointer number 3.
             EXPECT_EQ(states[12].action, orig45);
         }},
        {"pointer numbers out of range",
         "Pointer 3 (Frame 968)\nCodep Frame = 1\n\nPointer 3 (Frame 12)\nCodep Frame = 968\n\nPointer 3\nCodep Frame = 1\n",
         Unchanged},
        {"codeptr names without their prefix, NULL clears",
         "[CODEPTR]\nFRAME 12 = Explode\nframe 13 = null\nFrame 14=BFGsound\n",
         [](const Tables &, const std::string &) {
             // Mnemonics are written without the A_ prefix. The keyword and NULL match in any
             // case, and the spaces around = are optional.
             EXPECT_EQ(states[12].action, A_Explode);
             EXPECT_EQ(states[13].action, nullptr);
             EXPECT_EQ(states[14].action, A_BFGsound);
         }},
        {"codeptr wrong forms", "[CODEPTR]\nFRAME 12 = A_Explode\nFRAME 13 =\nFRAME 968 = Explode\nFRAME 14 = Explode\n",
         [](const Tables &b, const std::string &log) {
             // An unknown mnemonic is logged and reading goes on, as the message for the following
             // line shows. A line without a value is a wrong form and stops the block.
             EXPECT_NE(log.find("Invalid frame pointer mnemonic 'A_Explode' at 12"), std::string::npos);
             EXPECT_NE(log.find("must start with 'FRAME': 'FRAME 13 ='"), std::string::npos);
             // The bad line ends the block: FRAME 14 is not reached.
             EXPECT_EQ(Tables().Dump(), b.Dump());
         }},
        {"codeptr line without FRAME ends the block", "[CODEPTR]\nTHING 12 = Explode\nFRAME 14 = Explode\n",
         Unchanged},
        {"sprite rename 4/4", "Text 4 4\ntrooABCD\n",
         [](const Tables &, const std::string &) {
             // The old name matches in any case, so troo finds TROO. The second check shows that
             // another sprite keeps its name.
             EXPECT_STREQ(sprnames[SPR_TROO], "ABCD");
             EXPECT_STREQ(sprnames[SPR_SHTG], "SHTG");
         }},
        {"music rename", "Text 6 6\nrunninsprint\n",
         [](const Tables &, const std::string &) { EXPECT_STREQ(S_music[mus_runnin].name, "sprint"); }},
        {"four-letter music rename falls through to music", "Text 4 4\ndeadlive\n",
         [](const Tables &, const std::string &) { EXPECT_STREQ(S_music[mus_dead].name, "live"); }},
        {"sound rename with mismatched lengths", "Text 6 5\npistolpisto\n",
         [](const Tables &, const std::string &log) {
             // The header promises 6 and 5 characters, so the data splits into pistol and pisto.
             // Unequal lengths for a sound name only bring a warning, and the shorter length is
             // used.
             EXPECT_STREQ(S_sfx[sfx_pistol].name, "pisto");
             EXPECT_NE(log.find("Warning: Mismatched lengths from=6, to=5, used 5"), std::string::npos);
         }},
        {"text replaced by its value", "Text 12 9\nMessages OFFall quiet\n",
         [](const Tables &, const std::string &) { EXPECT_STREQ(s_MSGOFF, "all quiet"); }},
        {"text over several lines", "Text 12 10\nMessages OFFall\nquiet\n",
         [](const Tables &, const std::string &) { EXPECT_STREQ(s_MSGOFF, "all\nquiet\n"); }},
        {"pars of both game modes", "[PARS]\npar 1 2 100\nPAR 15 200\npar 3 9 5\npar 4 1 10\npar 33 5\npar 0 5\nparty\n",
         [](const Tables &, const std::string &log) {
             // Three numbers are episode, map and par, stored under those same indices. Two
             // numbers are a map and its par, stored from 0, so MAP15 goes to cpars[14].
             EXPECT_EQ(pars[1][2], 100);
             EXPECT_EQ(pars[3][9], 5);
             EXPECT_EQ(cpars[14], 200);
             EXPECT_TRUE(deh_pars);
             // A refused line does not end the block: the messages for MAP33, MAP0 and the
             // malformed last line all follow this one.
             EXPECT_NE(log.find("Invalid ExMx values E4M1"), std::string::npos);
             EXPECT_NE(log.find("Invalid MAPnn value MAP33"), std::string::npos);
             EXPECT_NE(log.find("Invalid MAPnn value MAP0"), std::string::npos);
             EXPECT_NE(log.find("Invalid par time setting string: party"), std::string::npos);
         }},
        {"strings over several lines",
         "[STRINGS]\n# a comment\nHUSTR_1 = FIRST \\\n   SECOND\\n\\\nTHIRD\nhustr_2=  two  \nNOSUCHKEY = x\n"
         "HUSTR_3 = a\\\n  b\n  HUSTR_4 = after a spaced continuation\n",
         [](const Tables &, const std::string &log) {
             // A backslash at the end of a line joins the next one, whose leading spaces are
             // dropped; the space before the backslash stays. The two characters \n inside the
             // value become a line break.
             EXPECT_STREQ(s_HUSTR_1, "FIRST SECOND\nTHIRD");
             EXPECT_STREQ(s_HUSTR_2, "two");
             EXPECT_STREQ(s_HUSTR_3, "ab");
             // The indented HUSTR_4 line must be read as a new key. Its spaces do not make it part
             // of HUSTR_3, which had ended with the line before.
             EXPECT_STREQ(s_HUSTR_4, "after a spaced continuation");
             EXPECT_NE(log.find("Invalid string key 'NOSUCHKEY', substitution skipped."), std::string::npos);
         }},
        {"strings end at an empty line", "[STRINGS]\nHUSTR_1 = one\n\nHUSTR_2 = two\n",
         [](const Tables &b, const std::string &) {
             EXPECT_STREQ(s_HUSTR_1, "one");
             // The empty line closed the block, so the second assignment was not read as a string
             // and the text still equals the snapshot.
             EXPECT_EQ(s_HUSTR_2, b.texts[TextIndex(&s_HUSTR_2)]);
         }},
        {"misc values", "Misc\nInitial Health = 150\nInitial Bullets = 20\nMax Health = 300\nMax Armor = 250\n"
                        "Green Armor Class = 2\nBlue Armor Class = 1\nMax Soulsphere = 400\nSoulsphere Health = 50\n"
                        "Megasphere Health = 333\nGod Mode Health = 99\nZQFA Armor = 150\nZQFA Armor Class = 1\n"
                        "ZQKFA Armor = 180\nZQKFA Armor Class = 2\nBFG Cells/Shot = 30\nMonsters Infight = 221\n"
                        "Max Ammo = 5\n",
         [](const Tables &, const std::string &log) {
             // The values stand in the order of the patch lines, which is also the order of
             // Tables::misc. The loop is bounded by misc.size(), so a field added there needs a
             // value here. Monsters Infight is in the patch but has no entry in this list.
             const int want[] = {150, 20, 300, 250, 2, 1, 400, 50, 333, 99, 150, 1, 180, 2, 30};
             Tables now;
             for (size_t i = 0; i < now.misc.size(); i++)
                 EXPECT_EQ(now.misc[i], want[i]) << i;
             EXPECT_NE(log.find("Invalid misc item string index for 'Max Ammo'"), std::string::npos);
         }},
        {"ammo and weapons", "Ammo 1\nMax ammo = 99\nPer ammo = 7\n\nAmmo 4\nMax ammo = 1\n\n"
                             "Weapon 2\nAmmo type = 5\nShooting frame = 20\nSelect frame = 968\n\n"
                             "Weapon 3\nAmmo type = 4\n\nWeapon 9\nAmmo type = 0\n",
         [](const Tables &b, const std::string &) {
             EXPECT_EQ(maxammo[1], 99);
             EXPECT_EQ(clipammo[1], 7);
             // Ammo 4 is one past the last kind. Checking entry 3 shows that the number is neither
             // clamped nor shifted down by one.
             EXPECT_EQ(maxammo[3], b.ammo[3]);
             // Type 5, a weapon without ammo, is allowed although it lies beyond the four real
             // kinds, while type 4 is refused for weapon 3 below.
             EXPECT_EQ(weaponinfo[2].ammo, am_noammo);
             EXPECT_EQ(weaponinfo[2].atkstate, 20);
             // Select frame writes downstate, so this is the field that the refused 968 would have
             // changed.
             EXPECT_EQ(weaponinfo[2].downstate, b.weap[2].downstate);
             EXPECT_EQ(weaponinfo[3].ammo, b.weap[3].ammo);
             EXPECT_EQ(weaponinfo[8].ammo, b.weap[8].ammo);
         }},
        {"sounds", "Sound 1\nValue = 99\nZero/One = 2\nZero 2 = 150\nZero 1 = 0\nZero/Two = 3\n\nSound 109\nValue = 1\n",
         [](const Tables &b, const std::string &log) {
             EXPECT_EQ(S_sfx[1].priority, 99);
             EXPECT_EQ(S_sfx[1].singularity, sg_wpnup);
             EXPECT_EQ(S_sfx[1].pitch, 150);
             EXPECT_NE(log.find("Invalid sound string index for 'Zero/Two'"), std::string::npos);
             EXPECT_NE(log.find("Bad sound number 109 of 109"), std::string::npos);
             // Puts the old sound 1 into the new snapshot. The dumps then match only if no other
             // entry changed, which covers the refused sound 109.
             Tables now;
             now.sfx[1] = b.sfx[1];
             EXPECT_EQ(now.Dump(), b.Dump());
         }},
        {"cheat words, cut at 0xFF, and a word without letters refused",
         "Cheat 0\nAmmo & Keys = zqwxyz\nGod mode =   zqgod\xff\xff\nNo Clipping 1 = 12 3\n",
         [](const Tables &b, const std::string &log) {
             // Looks an entry up by its patch name, because the typed word is what the patch
             // replaces. Entries without a patch name are skipped, and a null word ends the array.
             auto entry = [](const char *name) -> cheat_s & {
                 for (int i = 0; cheat[i].cheat; i++)
                     if (cheat[i].deh_cheat && !strcmp(cheat[i].deh_cheat, name))
                         return cheat[i];
                 // A name that is not found gives the first entry, so that the reference is valid;
                 // the word comparison is what reports the mistake.
                 return cheat[0];
             };
             EXPECT_STREQ(entry("Ammo & Keys").cheat, "zqwxyz");
             // Leading spaces are trimmed and the word stops at the first 0xFF.
             EXPECT_STREQ(entry("God mode").cheat, "zqgod");
             // A word of digits and spaces only is refused, so the old word stays in place.
             EXPECT_STREQ(entry("No Clipping 1").cheat, "zqspispopd");
             EXPECT_NE(log.find("has no letter to type"), std::string::npos);
             // The shorter word that began the old one no longer triggers.
             for (int i = 0; cheat[i].cheat; i++)
                 EXPECT_EQ(cheat[i].deh_modified, !strcmp(cheat[i].cheat, "zqk")) << cheat[i].cheat;
         }},
        {"sprite offsets are ignored", "Sprite 3\nOffset = 5\n", Unchanged},
        {"unknown blocks and keys are skipped, the rest applies",
         "Patch File for DeHackEd v3.0\nVorn version = 21\n\nThingy\nFoo = 1\n\n[MUSIC]\nx = y\n\nThing 2\nHit points = 77\n",
         [](const Tables &, const std::string &log) {
             // The unknown blocks come first in the patch, so this value shows that reading
             // resumed at the next known header.
             EXPECT_EQ(mobjinfo[MT_POSSESSED].spawnhealth, 77);
             EXPECT_NE(log.find("Unmatched Block: '[MUSIC]'"), std::string::npos);
         }},
    };
    // Has to be taken before the loop, while no case has touched the tables.
    const Tables pristine;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // Restoring before each case, rather than after it, also keeps a case independent of one
        // whose checks failed.
        pristine.Restore();
        std::string log = Apply(dir, c.patch);
        c.check(pristine, log);
    }
}

TEST(DehPatch, IncludeAndNotext)
{
    Z_Init();
    TempDir dir;
    std::string other = dir / "other.deh";
    WriteText(other, "Text 12 9\nMessages OFFall quiet\nMisc\nInitial Bullets = 77\n");
    const Tables pristine;

    // NOTEXT skips the included file's Text blocks, then the file goes on.
    std::string log = Apply(dir, "INCLUDE NOTEXT " + other + "\n\nMisc\nMax Health = 250\n");
    // The lengths in a Text header count characters: Messages OFF is 12 and all quiet is 9. With
    // NOTEXT the block is skipped as a whole, so the Misc block after it is still found and sets
    // 77.
    EXPECT_STREQ(s_MSGOFF, "Messages OFF");
    EXPECT_EQ(initial_bullets, 77);
    EXPECT_EQ(maxhealth, 250);
    EXPECT_NE(log.find("Skipped text block because of notext directive"), std::string::npos);
    EXPECT_NE(log.find("Branching to include file " + other + "..."), std::string::npos);
    EXPECT_NE(log.find("...continuing with " + dir / "p.deh"), std::string::npos);

    // Without NOTEXT the texts apply; the directive does not outlive the file.
    pristine.Restore();
    // The Text block after the include line belongs to the outer file and must still apply once
    // the inner file is done.
    Apply(dir, "include " + other + "\nText 11 4\nMessages ONloud\n");
    EXPECT_STREQ(s_MSGOFF, "all quiet");
    EXPECT_STREQ(s_MSGON, "loud");

    // A file that is already being read is not read again, however it is
    // reached; a missing file or a directory is reported.
    pristine.Restore();
    std::string self = dir / "self.deh", a = dir / "a.deh", b = dir / "b.deh";
    WriteText(a, "INCLUDE " + b + "\nMisc\nMax Armor = 1\n");
    // This file tries three bad includes in a row: one still being read, one missing and one
    // directory. Its own Misc block follows them, so Max Soulsphere shows that none of them
    // stopped the file.
    WriteText(b, "INCLUDE " + a + "\nINCLUDE " + dir / "missing.deh" + "\nINCLUDE " + dir.str() +
                     "\nMisc\nMax Soulsphere = 2\n");
    // The third argument names the file Apply writes, so the first INCLUDE points at the patch
    // itself.
    log = Apply(dir, "INCLUDE " + self + "\nINCLUDE " + a + "\nMisc\nMax Health = 3\n", "self.deh");
    // Each of the three files sets a different value after its includes. Together they prove that
    // every file was read to its end, and the two messages below that both loops were cut.
    EXPECT_EQ(max_armor, 1);
    EXPECT_EQ(max_soul, 2);
    EXPECT_EQ(maxhealth, 3);
    EXPECT_NE(log.find("Include file " + self + " is already being read"), std::string::npos);
    EXPECT_NE(log.find("Include file " + a + " is already being read"), std::string::npos);
}

TEST(DehPatch, IncludeDepthIsLimited)
{
    Z_Init();
    TempDir dir;
    // A chain of 12 files, each including the next and raising Max Health.
    for (int i = 0; i < 12; i++)
        WriteText(dir / ("f" + std::to_string(i) + ".deh"),
                  "INCLUDE " + dir / ("f" + std::to_string(i + 1) + ".deh") + "\nMisc\nMax Health = " +
                      std::to_string(i) + "\n");
    // Writes f0 again with the same contents and starts the chain there, so f0 counts as the first
    // nested file.
    std::string log = Apply(dir, ReadText(dir / "f0.deh"), "f0.deh");
    EXPECT_NE(log.find("more than 8 files nested"), std::string::npos);
    // Each file includes the next before its own Misc block, so the values are written on the way
    // back: f7 sets 7, then f6 sets 6, down to f0 with 0.
    EXPECT_EQ(maxhealth, 0) << "the outermost file applies last";
    EXPECT_EQ(log.find("Branching to include file " + dir / "f8.deh"), std::string::npos);
    // Files f0 to f7 make eight, so f7 is the last one opened and f8, the ninth, is refused.
    EXPECT_NE(log.find("Branching to include file " + dir / "f7.deh"), std::string::npos);
}

// Each mnemonic names one text; a duplicate would hide the later one from
// every patch.
TEST(DehPatch, EveryMnemonicNamesOneText)
{
    std::set<std::string> names;
    // Holds the addresses of the text variables, so two mnemonics for the same variable fail even
    // though their names differ.
    std::set<const char **> pointers;
    for (int i = 0; i < deh_numstrlookup; i++)
    {
        // insert returns false in second when the value was already in the set.
        EXPECT_TRUE(names.insert(deh_strlookup[i].lookup).second) << deh_strlookup[i].lookup;
        EXPECT_TRUE(pointers.insert(deh_strlookup[i].ppstr).second) << deh_strlookup[i].lookup;
        // Each text needs a default, since a patch finds texts by comparing their current
        // contents.
        EXPECT_NE(*deh_strlookup[i].ppstr, nullptr) << deh_strlookup[i].lookup;
    }
}

// A patch with every kind of block, used for the CRLF and cut tests.
const char *const kFullPatch = "Patch File for DeHackEd v3.0\n"
                               "# a comment\n"
                               "Vorn version = 21\n"
                               "Patch format = 6\n"
                               "\n"
                               "Thing 12 (Imp)\n"
                               "Hit points = 90\n"
                               "Bits = SOLID+SHOOTABLE+COUNTKILL+FLOAT\n"
                               "Death frame = 40\n"
                               "\n"
                               "Frame 40\n"
                               "Duration = 9\n"
                               "Next frame = 41\n"
                               "\n"
                               "Pointer 7 (Frame 41)\n"
                               "Codep Frame = 45\n"
                               "\n"
                               "Sound 4\n"
                               "Value = 77\n"
                               "\n"
                               "Ammo 2\n"
                               "Max ammo = 444\n"
                               "\n"
                               "Weapon 3\n"
                               "Shooting frame = 22\n"
                               "\n"
                               "Misc\n"
                               "Initial Bullets = 66\n"
                               "\n"
                               "Text 4 4\n"
                               "SARGDEMN\n"
                               "Text 11 12\n"
                               "Messages ONMessages\nYES\n"
                               "[STRINGS]\n"
                               "HUSTR_5 = FIVE\\\n"
                               "  AND MORE\n"
                               "GOTARMOR = Armour!\n"
                               "\n"
                               "[PARS]\n"
                               "par 2 30\n"
                               "par 1 1 12\n"
                               "\n"
                               "[CODEPTR]\n"
                               "FRAME 50 = Scream\n"
                               "\n";

TEST(DehPatch, CrlfPatchGivesTheSameTablesAsItsLfCopy)
{
    Z_Init();
    TempDir dir;
    const Tables pristine;
    Apply(dir, kFullPatch);
    std::string lf = Tables().Dump();
    // Without this check, a loader that ignored both copies would pass the comparison at the end.
    EXPECT_NE(lf, pristine.Dump());
    // The new text is 12 characters with its line break counted as one. In the CRLF copy the
    // carriage return must not count, or the block would end one character early and the reading
    // of what follows would shift.
    EXPECT_STREQ(s_MSGON, "Messages\nYES");
    // No space stands before the backslash and the next line's indent is dropped, so the two words
    // meet.
    EXPECT_STREQ(s_HUSTR_5, "FIVEAND MORE");
    EXPECT_STREQ(sprnames[SPR_SARG], "DEMN");
    pristine.Restore();
    Apply(dir, ToCRLF(kFullPatch));
    EXPECT_EQ(Tables().Dump(), lf);
}

TEST(DehPatch, LumpsApplyButIncludeNothing)
{
    Z_Init();
    TempDir dir;
    std::string inc = dir / "inc.deh";
    WriteText(inc, "Misc\nMax Health = 5\n");
    wadtest::WriteWad(dir / "p.wad", {wadtest::L("DEHACKED", ToCRLF("INCLUDE " + inc + "\n[STRINGS]\nHUSTR_7 = SEVEN\n"))});
    std::string wad = dir / "p.wad", log = dir / "log.txt";
    // The list of names ends with a null pointer, and sources runs parallel to it. The pointers
    // borrow from wad, which must stay alive while the list is used.
    const char *files[] = {wad.c_str(), nullptr};
    const int sources[] = {source_pwad, 0};
    W_InitMultipleFiles(files, sources);
    // Read just before the patch, so the test does not depend on the default. The refused include
    // would have set 5.
    const int before = maxhealth;
    testing::internal::CaptureStdout();
    // A null file name makes the loader read the lump with the given number, so the WAD has to be
    // registered first.
    ProcessDehFile(nullptr, log.c_str(), W_GetNumForName("DEHACKED"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Loading DEH file (WAD)"), std::string::npos);
    // The strings block comes after the INCLUDE line, so the refusal skips just that line and not
    // the rest of the lump.
    EXPECT_STREQ(s_HUSTR_7, "SEVEN");
    EXPECT_EQ(maxhealth, before);
    EXPECT_NE(ReadText(log).find("No files may be included from wads: INCLUDE " + inc), std::string::npos);
}

TEST(DehPatch, LogOpensOnceAndAppendsAfterwards)
{
    Z_Init();
    TempDir dir;
    std::string p1 = dir / "1.deh", p2 = dir / "2.deh", log = dir / "log.txt";
    // Gives the log earlier contents, so that truncating it can be told from appending to it.
    WriteText(log, "old contents\n");
    WriteText(p1, "Misc\nMax Health = 1\n");
    WriteText(p2, "Misc\nMax Armor = 2\n");
    testing::internal::CaptureStdout();
    ProcessDehFile(p1.c_str(), log.c_str(), 0);
    ProcessDehFile(p2.c_str(), log.c_str(), 0);
    ProcessDehFile((dir / "none.deh").c_str(), log.c_str(), 0);
    ProcessDehFile(p1.c_str(), "", 0);
    std::string out = testing::internal::GetCapturedStdout();
    std::string text = ReadText(log);
    EXPECT_EQ(text.find("old contents"), std::string::npos) << "truncated by the first patch of the run";
    // The first patch's entry is still there after the second call, so that call must have
    // appended.
    EXPECT_NE(text.find("Loading DEH file " + p1), std::string::npos);
    EXPECT_NE(text.find("Loading DEH file " + p2), std::string::npos);
    // A missing patch file is reported on standard output, where a user without a log sees it too.
    EXPECT_NE(out.find("-deh file " + dir / "none.deh" + " not found"), std::string::npos);
    EXPECT_NE(out.find("Loading DEH file " + p2), std::string::npos);
}

// The log of a known patch against the stored one (pointer values, which
// differ from run to run, masked).
TEST(DehPatch, LogMatchesTheGoldenLog)
{
    Z_Init();
    TempDir dir;
    const std::string fixture = std::string(TAVLIN_TEST_DIR) + "/deh/known.deh";
    const std::string golden = std::string(TAVLIN_TEST_DIR) + "/deh/known.log";
    std::string log = dir / "log.txt";
    // The fixture names its include relative to the working directory.
    std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(std::string(TAVLIN_TEST_DIR) + "/deh");
    testing::internal::CaptureStdout();
    ProcessDehFile("known.deh", log.c_str(), 0);
    // The text is not needed, but the call is what ends the capture.
    testing::internal::GetCapturedStdout();
    std::filesystem::current_path(cwd);
    std::string got = ReadText(log), masked;
    for (size_t i = 0; i < got.size(); i++)
    {
        // The word with its spaces is 9 characters long, and i >= 9 keeps the unsigned i - 9 from
        // wrapping. Other hexadecimal numbers in the log stay as they are and are compared.
        if (i >= 9 && got.compare(i, 2, "0x") == 0 && got.compare(i - 9, 9, " applied ") == 0)
        {
            masked += "PTR";
            i += 2;
            while (i < got.size() && isxdigit((unsigned char)got[i]))
                i++;
            // The inner loop stops one past the last digit and the for loop will add 1 again, so
            // without this step the character after the pointer would be lost.
            i--;
            continue;
        }
        // The C library on Linux prints a null pointer as (nil) instead of 0x0, so it is masked to
        // the same word.
        if (i >= 9 && got.compare(i, 5, "(nil)") == 0 && got.compare(i - 9, 9, " applied ") == 0)
        {
            masked += "PTR";
            // Four here and one from the for loop skip the five characters.
            i += 4;
            continue;
        }
        masked += got[i];
    }
    // With this variable set, the stored log is replaced by the masked one, and the comparison
    // below then reads back what was just written.
    if (getenv("TAVLIN_UPDATE_GOLDEN"))
        WriteText(golden, masked);
    EXPECT_EQ(masked, ReadText(golden));
}

} // namespace
