// Hostile patches: bad lengths, long lines, lines without keys, numbers out
// of range, format conversions, include loops and patches cut short. Each
// gives log lines and changes nothing it must not; none may crash (the
// sanitizer build runs these too).

#include "test_deh_util.h"

#include "w_wad.h"

using namespace dehtest;
using wadtest::TempDir;

namespace
{

// One row of the table below. The name labels failures, and each entry of logged is searched for
// as a substring, so a row may give only the start of a message and other log lines do no harm.
struct Hostile
{
    const char *name;
    std::string patch;
    std::vector<std::string> logged; // lines the log must hold
};

// Each patch runs against the same starting tables, then two things are checked: the log holds the
// expected messages, and a fresh dump of the tables equals the one taken before any patch ran. A
// new case needs only a new row, provided its patch is meant to change nothing.
TEST(DehHostile, RefusedInputsAreLoggedAndChangeNothing)
{
    Z_Init();
    TempDir dir;
    // The lengths sit around 1024. a1023 with its newline makes 1024 characters; "NOSUCH = " adds
    // 9 to the 1013 of long_value, so that line has 1022 before its newline.
    const std::string a1023(1023, 'A'), long_value(1013, 'v'), eq2000(2000, '=');
    // Lengths count bytes after the header line. "Text 12 9" takes "Messages OFF" as its 12, which
    // leaves 3 of the promised 9. In "Text 52 6" the prompt is exactly 52 characters with its
    // newlines and "%n%s%s" is 6, so the block is well formed and only the conversions can be
    // refused. The large numbers would be valid if cut to 32 bits: 4294967298 is 2^32 + 2 and
    // would become thing 2, and -4294967295 would become 1.
    const std::vector<Hostile> cases = {
        {"negative text length", "Text -1 5\nabcdef\n", {"Bad Text lengths from=-1, to=5"}},
        {"text longer than what is left", "Text 5 99999\nabcde\n", {"Bad Text lengths from=5, to=99999"}},
        {"text lengths that overflow", "Text 9223372036854775807 9223372036854775807\nx\n",
         {"Bad Text lengths from=9223372036854775807"}},
        {"text lengths beyond 64 bits", "Text 99999999999999999999 1\nx\n", {"Bad Text lengths"}},
        {"an empty old text matches no empty text", "Text 0 3\nabc\n", {"Could not find ''"}},
        {"text without lengths", "Text 4\nTROOABCD\n\nText\n", {"Text block without two lengths: 'Text 4'"}},
        {"text cut by the end of the input", "Text 12 9\nMessages OFFall", {"Bad Text lengths from=12, to=9"}},
        {"a 1023-character line", a1023 + "\n" + a1023 + a1023 + "\n", {"Unmatched Block: '" + a1023 + "'"}},
        {"a value as long as a line", "[STRINGS]\nNOSUCH = " + long_value + "\n",
         {"Invalid string key 'NOSUCH', substitution skipped."}},
        {"a key longer than a key may be", "Thing 2\n" + std::string(100, 'k') + " = 5\n" + eq2000 + "\n",
         {"count=2, Thing 2"}},
        {"lines that begin with =", "=5\n=\n= \nThing 2\n=5\n= \n=\n\nFrame 3\n=7\n\n[STRINGS]\n=x\n=\n",
         {"Unmatched Block: '=5'", "Bad data pair in '='", "Invalid frame string index for ''"}},
        {"%n in a prompt", "[STRINGS]\nQSPROMPT = %n%s\nQLPROMPT = %s%n\n",
         {"Text for QSPROMPT refused: %n is not allowed", "Text for QLPROMPT refused: %n is not allowed"}},
        {"other conversions in a prompt", "[STRINGS]\nQSPROMPT = %s %s\nQLPROMPT = %d\nQSPROMPT = none\n"
                                          "QLPROMPT = %*s\nQSPROMPT = %\n",
         {"Text for QSPROMPT refused: its % conversions must be those of", "Text for QLPROMPT refused",
          "Text for QSPROMPT refused: malformed % conversion"}},
        {"%n in a prompt replaced by its value",
         "Text 52 6\nquicksave over your game named\n\n'%s'?\n\npress y or n.%n%s%s\n",
         {"Text for QSPROMPT refused"}},
        {"numbers beyond 32 bits do not wrap into range",
         "Thing 4294967298\nHit points = 1\n\nFrame 4294967296\nDuration = 1\n\nSound 4294967297\nValue = 1\n\n"
         "Ammo 4294967296\nMax ammo = 1\n\nWeapon -4294967295\nAmmo type = 0\n\nPointer 1 (Frame 4294967308)\n"
         "Codep Frame = 1\n\nPointer 1 (Frame 12)\nCodep Frame = 4294967297\n\n"
         "[CODEPTR]\nFRAME 4294967308 = Explode\n\n[PARS]\npar 4294967297 1 5\npar 4294967297 5\n\n"
         "Thing 2\nInitial frame = 4294967297\nAlert sound = -4294967295\n\nFrame 5\nNext frame = 4294967297\n"
         "Sprite number = 4294967297\nSprite subnumber = 4294967297\n",
         {"Bad thing number 4294967298 of 139", "Bad frame number 4294967296 of 968", "Bad sound number 4294967297 of 109",
          "Bad ammo number 4294967296 of 4", "Bad weapon number -4294967295 of 9",
          "Bad pointer number 4294967308 of 968", "Bad pointer number 4294967297 of 968",
          "Invalid ExMx values E4294967297M1", "Invalid MAPnn value MAP4294967297",
          "Value 4294967297 out of range for Initial frame", "Value -4294967295 out of range for Alert sound",
          "Bad sprite number 4294967297", "Bad sprite subnumber 4294967297"}},
        {"negative numbers", "Thing -1\nHit points = 1\n\nFrame -1\nDuration = 1\n\nSound -1\nValue = 1\n\n"
                             "Ammo -1\nMax ammo = 1\n\n[CODEPTR]\nFRAME -1 = Explode\n",
         {"Bad thing number -1", "Bad frame number -1", "Bad sound number -1", "Bad ammo number -1",
          "Bad pointer number -1"}},
        {"unknown mnemonics and blocks", "[STRINGS]\nFONTCOLOR = 3\nBEX_HELP = x\n\n[SPRITES]\nTROO = ABCD\n\n"
                                         "[SOUNDS]\nPISTOL = BANG\n\nThing 2\nExt bits = LOGRAV\n",
         {"Invalid string key 'FONTCOLOR'", "Unmatched Block: '[SPRITES]'", "Unmatched Block: '[SOUNDS]'",
          "Invalid mobj string index for 'Ext bits'"}},
    };
    // Taken before the first patch, since it serves both as the state to go back to and as the
    // state to compare with.
    const Tables pristine;
    const std::string before = pristine.Dump();
    for (const Hostile &c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this a case that did change a table would make the cases after it fail too.
        pristine.Restore();
        std::string log = Apply(dir, c.patch);
        for (const std::string &l : c.logged)
            EXPECT_NE(log.find(l), std::string::npos) << l << "\n--- log:\n" << log;
        // Tables() copies the live tables anew; calling Dump on pristine would only print the old
        // copy again.
        EXPECT_EQ(Tables().Dump(), before);
    }
}

// The counterpart of the refusals above: a prompt may change the flags, width or precision of its
// %s, and %% takes no argument, so neither counts as a different conversion.
TEST(DehHostile, ConversionsMatchingTheOriginalAreAccepted)
{
    Z_Init();
    TempDir dir;
    Apply(dir, "[STRINGS]\nQSPROMPT = 100%% sure? '%-20s'\nQLPROMPT = %.8s\nSTARTUP1 = %n%s%d\n");
    // The stored text keeps both percent signs, because it is still a format; they become one only
    // when it is printed.
    EXPECT_STREQ(s_QSPROMPT, "100%% sure? '%-20s'");
    EXPECT_STREQ(s_QLPROMPT, "%.8s");
    EXPECT_STREQ(s_STARTUP1, "%n%s%d") << "never used as a format: printed with \"%s\"";
    // This compares pointers, not characters: startup1 has to refer to the very text that the
    // patch assigned.
    EXPECT_EQ(startup1, s_STARTUP1);
}

TEST(DehHostile, IncludeLoopsDevicesAndDirectories)
{
    Z_Init();
    TempDir dir;
    // Must be the same path that Apply builds from dir and the name "self.deh", or the patch would
    // include some other file and no loop would arise.
    const std::string self = dir / "self.deh";
    // The patch includes itself in both forms, plain and NOTEXT. The Misc block comes after them,
    // so maxhealth becomes 7 only if reading goes on past the refused includes.
    std::string log = Apply(dir, "INCLUDE " + self + "\nINCLUDE NOTEXT " + self + "\nMisc\nMax Health = 7\n", "self.deh");
    EXPECT_NE(log.find("Include file " + self + " is already being read, not included again"), std::string::npos);
    EXPECT_EQ(maxhealth, 7);

    // No log file is passed to these calls, so the refusals are looked for on standard output.
    testing::internal::CaptureStdout();
    ProcessDehFile("/dev/null", nullptr, 0);
    ProcessDehFile(dir.str().c_str(), nullptr, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("-deh file /dev/null is not a regular file"), std::string::npos);
    EXPECT_NE(out.find("-deh file " + dir.str() + " is not a regular file"), std::string::npos);
}

// Every prefix of a patch with one of everything (and a few hostile lines),
// with LF and with CRLF line ends, as lumps of one WAD.
TEST(DehHostile, PatchCutAtEveryByte)
{
    Z_Init();
    TempDir dir;
    std::string full = ReadText(std::string(TAVLIN_TEST_DIR) + "/deh/known.deh");
    // Ends with a value whose last line also asks to be continued, although nothing follows it.
    // The leading blanks of the second line are dropped, so "A" and "  B" should join to "AB".
    full += "Text 4 4\nSARGDEMN\n[STRINGS]\nHUSTR_2 = A\\\n  B\\\n";
    std::vector<wadtest::Lump> lumps;
    // A text of n bytes gives n + 1 prefixes, from the empty lump to the whole patch. The CRLF
    // copy is cut between CR and LF as well.
    for (const std::string &text : {full, ToCRLF(full)})
        for (size_t n = 0; n <= text.size(); n++)
            lumps.push_back(wadtest::L("DEHACKED", text.substr(0, n)));
    std::string wad = dir / "cut.wad";
    wadtest::WriteWad(wad, lumps);
    const char *files[] = {wad.c_str(), nullptr};
    const int sources[] = {source_pwad, 0};
    W_InitMultipleFiles(files, sources);
    const Tables pristine;
    testing::internal::CaptureStdout();
    size_t patches = 0;
    // Goes by index because all these lumps share one name, so a lookup by name could not reach
    // each of them. "DEHACKED" fills all eight characters compared, so no terminator is relied on.
    for (int i = 0; i < numlumps; i++)
        if (!strncmp(lumpinfo[i].name, "DEHACKED", 8))
        {
            // Each prefix starts from unpatched tables, so what one cut leaves behind cannot hide
            // or cause trouble in the next.
            pristine.Restore();
            ProcessDehFile(nullptr, "/dev/null", i);
            patches++;
        }
    // Ends the capture before Apply starts its own, since gtest allows only one capture of
    // standard output at a time.
    testing::internal::GetCapturedStdout();
    // Shows that the loop really ran every prefix; with no matching lump it would otherwise pass
    // without testing anything.
    EXPECT_EQ(patches, lumps.size());
    pristine.Restore();
    std::string log = Apply(dir, full);
    EXPECT_NE(log.find("Assigned key HUSTR_2 => 'AB'"), std::string::npos) << "a continued value at the end applies";
}

} // namespace
