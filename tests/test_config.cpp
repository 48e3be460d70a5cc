// The configuration: the defaults table, reading and rewriting the
// configuration file, "OPTIONS" lumps, and the whole-file helpers.

#include <gtest/gtest.h>

#include "d_iwad.h"
#include "m_argv.h"
#include "m_misc.h"
#include "test_util.h"
#include "vornstat.h"
#include "z_zone.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

struct TempDir
{
    std::string path;
    TempDir()
    {
        char tmpl[] = "/tmp/tavlin_cfg_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string &name) const { return path + "/" + name; }
};

// Owns a fake argument vector for the duration of a test.
struct Args
{
    std::vector<std::string> store;
    std::vector<char *> ptrs;
    explicit Args(std::initializer_list<std::string> args)
    {
        store.emplace_back("tavlin");
        for (const std::string &a : args)
            store.push_back(a);
        for (std::string &s : store)
            ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
        myargc = (int)store.size();
        myargv = ptrs.data();
    }
};

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Index of the first line that begins with prefix, or -1.
int FindLine(const std::vector<std::string> &lines, const std::string &prefix)
{
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].compare(0, prefix.size(), prefix) == 0)
            return (int)i;
    return -1;
}

// The value line of a key: the key padded to 25 characters, a space, the
// number right-aligned in 5 characters.
std::string ValueLine(const std::string &key, int value)
{
    char buf[128];
    snprintf(buf, sizeof buf, "%-25s %5i", key.c_str(), value);
    return buf;
}

// The value line of a text setting.
std::string TextLine(const std::string &key, const std::string &value)
{
    char buf[256];
    snprintf(buf, sizeof buf, "%-25s \"%s\"", key.c_str(), value.c_str());
    return buf;
}

std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The start of the configuration's temporary file names (a unique part and
// ".cfg" follow).
std::string TempPrefix()
{
    return std::string("tmp") + std::string(D_VornExeName()).substr(0, 5);
}

// Files in dir other than the given ones.
int OtherFiles(const std::string &dir, std::initializer_list<std::string> keep)
{
    int count = 0;
    for (const auto &e : fs::directory_iterator(dir))
        count += std::find(keep.begin(), keep.end(), e.path().filename().string()) == keep.end();
    return count;
}

// While it lives, no file can grow past the given size: writes fail as they
// do on a full disk, for every user, root included.
struct FileSizeLimit
{
    struct rlimit old;
    void (*oldsig)(int);
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        oldsig = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldsig);
    }
};

// Loads the configuration from path and returns what it printed.
std::string Load(const std::string &path)
{
    // Kept past the load: saving later reads the program name from it.
    static std::optional<Args> args;
    args.emplace(std::initializer_list<std::string>{"-config", path});
    testing::internal::CaptureStdout();
    M_LoadDefaults();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

const char *const kKeysInOrder =
    "config_help orig_vorn_compatibility default_skill sound_card page_flip use_vsync music_card "
    "detect_voices realtic_clock_rate disk_icon pitched_sounds translucency tran_filter_pct "
    "max_player_corpse demo_insurance weapon_recoil player_bobbing monsters_remember sts_always_red "
    "sts_pct_always_gray sts_traditional_keys traditional_menu leds_always_off mouse_sensitivity_horiz "
    "mouse_sensitivity_vert sfx_volume music_volume show_messages autorun screenblocks usegamma "
    "key_right key_left key_up key_down key_menu_right key_menu_left key_menu_up key_menu_down "
    "key_menu_backspace key_menu_escape key_menu_enter key_strafeleft key_straferight key_fire key_use "
    "key_strafe key_speed key_savegame key_loadgame key_soundvolume key_hud key_quicksave key_endgame "
    "key_messages key_quickload key_quit key_gamma key_spy key_pause key_autorun key_chat key_backspace "
    "key_enter key_map key_map_right key_map_left key_map_up key_map_down key_map_zoomin key_map_zoomout "
    "key_map_gobig key_map_follow key_map_mark key_map_clear key_map_grid key_reverse key_zoomin "
    "key_zoomout key_chatplayer1 key_chatplayer2 key_chatplayer3 key_chatplayer4 key_weapontoggle "
    "key_weapon1 key_weapon2 key_weapon3 key_weapon4 key_weapon5 key_weapon6 key_weapon7 key_weapon8 "
    "key_weapon9 key_screenshot key_setup screenshot_pcx use_mouse mouseb_fire mouseb_strafe "
    "mouseb_forward use_joystick joyb_fire joyb_strafe joyb_speed joyb_use snd_channels chatmacro0 "
    "chatmacro1 chatmacro2 chatmacro3 chatmacro4 chatmacro5 chatmacro6 chatmacro7 chatmacro8 chatmacro9 "
    "mapcolor_back mapcolor_grid mapcolor_wall mapcolor_fchg mapcolor_cchg mapcolor_clsd mapcolor_rkey "
    "mapcolor_bkey mapcolor_ykey mapcolor_rdor mapcolor_bdor mapcolor_ydor mapcolor_tele mapcolor_secr "
    "mapcolor_exit mapcolor_unsn mapcolor_flat mapcolor_sprt mapcolor_hair mapcolor_sngl mapcolor_ply1 "
    "mapcolor_ply2 mapcolor_ply3 mapcolor_ply4 map_secret_after hudcolor_titl hudcolor_xyco "
    "hudcolor_mesg hudcolor_chat hudcolor_list hud_msg_lines hud_list_bgon hud_distributed health_red "
    "health_yellow health_green armor_red armor_yellow armor_green ammo_red ammo_yellow hud_active "
    "hud_displayed hud_nosecrets quab_hud_stats_always_on weapon_choice_1 weapon_choice_2 "
    "weapon_choice_3 weapon_choice_4 weapon_choice_5 weapon_choice_6 weapon_choice_7 weapon_choice_8 "
    "weapon_choice_9 joystick_num joystickSens_x joystickSens_y wait_at_exit force_flip_pan grabmouse "
    "video_scale correct_aspect_ratio precache_sounds snd_soundfont";

} // namespace

TEST(ConfigTable, KeysInFileOrderAndLookupIgnoresCase)
{
    std::istringstream in(kKeysInOrder);
    std::vector<std::string> keys;
    for (std::string k; in >> k;)
        keys.push_back(k);
    ASSERT_EQ(keys.size(), (size_t)NUMDEFAULTS);
    for (int i = 0; i < NUMDEFAULTS; i++)
    {
        ASSERT_STREQ(defaults[i].name, keys[i].c_str()) << "row " << i;
        EXPECT_EQ(M_LookupDefault(keys[i].c_str()), &defaults[i]);
        std::string upper = keys[i];
        for (char &c : upper)
            c = (char)toupper((unsigned char)c);
        EXPECT_EQ(M_LookupDefault(upper.c_str()), &defaults[i]);
    }
    EXPECT_EQ(defaults[NUMDEFAULTS].name, nullptr);
    EXPECT_EQ(M_LookupDefault("no_such_key"), nullptr);
    EXPECT_EQ(M_LookupDefault("key_fir"), nullptr);
    EXPECT_EQ(M_LookupDefault(""), nullptr);

    // Rows bound to arrays and the game options with a current value.
    EXPECT_EQ(M_LookupDefault("mapcolor_ply3")->location.i, &mapcolor_plyr[2]);
    EXPECT_EQ(M_LookupDefault("weapon_choice_9")->location.i, &weapon_preferences[0][8]);
    EXPECT_EQ(M_LookupDefault("chatmacro7")->location.s, &chat_macros[7]);
    EXPECT_EQ(M_LookupDefault("weapon_recoil")->current.i, &weapon_recoil);
    EXPECT_EQ(M_LookupDefault("monsters_remember")->current.i, &monsters_remember);
    EXPECT_EQ(M_LookupDefault("demo_insurance")->location.i, &default_demo_insurance);
    EXPECT_EQ(M_LookupDefault("demo_insurance")->current.i, nullptr);
}

TEST(ConfigFile, MissingFileGivesDefaultsAndFreshSaveHasTheFileFormat)
{
    TempDir dir;
    std::string cfg = dir / "tavlin.cfg";
    key_fire = 1;
    snd_SfxVolume = 0;
    std::string printed = Load(cfg);
    EXPECT_NE(printed.find("default file: " + cfg + "\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Warning: Cannot read " + cfg + " -- using built-in defaults\n"), std::string::npos);
    EXPECT_TRUE(defaults_loaded);
    EXPECT_EQ(key_fire, 157);
    EXPECT_EQ(snd_SfxVolume, 8);
    EXPECT_STREQ(chat_macros[0], "No");
    EXPECT_STREQ(chat_macros[6], "Next time, scumbag...");
    EXPECT_EQ(weapon_preferences[0][0], 6);
    EXPECT_EQ(weapon_preferences[0][8], 1);
    EXPECT_EQ(mapcolor_plyr[3], 176);
    EXPECT_FALSE(fs::exists(cfg));

    autorun = 1;
    key_use = 0x66;
    ASSERT_TRUE(M_SaveDefaults());
    std::string text = ReadText(cfg);
    std::string exe = D_VornExeName();
    std::string header = ";" + exe +
                         ".cfg format:\n;[min-max(default)] description of variable\n"
                         ";* at end indicates variable is settable in wads\n;variable   value\n\n";
    ASSERT_EQ(text.compare(0, header.size(), header), 0) << text.substr(0, 300);
    EXPECT_EQ(OtherFiles(dir.path, {"tavlin.cfg"}), 0);

    // Every row once, in table order, each as help line + value line, the
    // settings separated by one blank line.
    std::vector<std::string> lines = Lines(text.substr(header.size()));
    ASSERT_EQ(lines.size(), (size_t)(3 * NUMDEFAULTS - 1));
    for (int i = 0; i < NUMDEFAULTS; i++)
    {
        if (i > 0)
        {
            EXPECT_EQ(lines[3 * i - 1], "") << defaults[i].name;
        }
        EXPECT_EQ(lines[3 * i][0], '[') << defaults[i].name;
        std::string name = defaults[i].name;
        EXPECT_EQ(lines[3 * i + 1].compare(0, name.size() + 1, name + " "), 0) << lines[3 * i + 1];
    }

    EXPECT_NE(FindLine(lines, ValueLine("key_fire", 157)), -1);
    EXPECT_NE(FindLine(lines, ValueLine("key_use", 102)), -1);
    EXPECT_NE(FindLine(lines, ValueLine("max_player_corpse", 32)), -1);
    EXPECT_NE(FindLine(lines, TextLine("chatmacro3", "I'm not looking too good!")), -1);

    // Help lines: range and default, the help text, then "*" for rows an
    // "OPTIONS" lump may set (or nothing, leaving a trailing space).
    struct HelpCase
    {
        const char *key;
        const char *range;
        bool wad;
    } cases[] = {
        {"autorun", "[0-1(0)]", false},
        {"weapon_recoil", "[0-1(1)]", true},
        {"player_bobbing", "[0-1(1)]", false},
        {"monsters_remember", "[0-1(1)]", true},
        {"max_player_corpse", "[?-?(32)]", false},
        {"mouse_sensitivity_horiz", "[0-?(5)]", false},
        {"joystick_num", "[-1-?(-1)]", false},
        {"joystickSens_x", "[-32768-32767(0)]", false},
        {"orig_vorn_compatibility", "[1-5(0)]", false},
        {"key_pause", "[0-255(255)]", false},
        {"chatmacro1", "[(\"I'm ready to kick butt!\")]", true},
        {"mapcolor_ply4", "[0-255(176)]", true},
        {"hud_active", "[0-2(2)]", true},
        {"weapon_choice_2", "[1-9(9)]", true},
        {"tran_filter_pct", "[0-100(66)]", true},
        {"snd_channels", "[1-128(32)]", false},
    };
    for (const HelpCase &c : cases)
    {
        int at = FindLine(lines, std::string(c.key) + " ");
        ASSERT_GT(at, 0) << c.key;
        std::string expect = std::string(c.range) + " " + M_LookupDefault(c.key)->help + " " + (c.wad ? "*" : "");
        EXPECT_EQ(lines[at - 1], expect) << c.key;
    }
    int at = FindLine(lines, "autorun ");
    EXPECT_EQ(lines[at], ValueLine("autorun", 1));
    EXPECT_EQ(lines[at + 1], "");
}

TEST(ConfigFile, RoundTripKeepsUserLinesInPlace)
{
    TempDir dir;
    std::string cfg = dir / "tavlin.cfg";
    Load(cfg);
    ASSERT_TRUE(M_SaveDefaults());
    const std::string fresh = ReadText(cfg);

    // The user edits the file: comments before and after settings, a bad
    // line, an unknown key, an unquoted text, a run of blank lines, leading
    // blank lines, values in hex and octal and one out of range.
    std::string upHelp = "[0-255(173)] " + std::string(M_LookupDefault("key_up")->help) + " \n";
    std::string edited = fresh;
    edited = Replace(edited, upHelp + ValueLine("key_up", 173), upHelp + "; my movement keys\n" + "key_up 0x48");
    edited = Replace(edited, ValueLine("key_fire", 157) + "\n",
                     "key_fire 0x9d\nbogus_setting 12\nkey_use\n   \n\n\t\n");
    edited = Replace(edited, ValueLine("sfx_volume", 8), "sfx_volume 20");
    edited = Replace(edited, ValueLine("music_volume", 8), "  music_volume\t011  ");
    edited = Replace(edited, ValueLine("autorun", 0) + "\n", ValueLine("autorun", 0) + "\nchatmacro0 No\n");
    edited = Replace(edited, TextLine("chatmacro2", "I'm OK."), "chatmacro2 \"Ready \"   ");
    edited = "\n\n \n" + edited + "; the end\n";
    WriteText(cfg, edited);

    snd_SfxVolume = 3;
    std::string printed = Load(cfg);
    EXPECT_EQ(printed.find("Warning"), std::string::npos);
    EXPECT_EQ(key_up, 0x48);
    EXPECT_EQ(key_fire, 157);
    EXPECT_EQ(snd_SfxVolume, 8); // 20 is out of range: the default stands
    EXPECT_EQ(snd_MusicVolume, 9);
    EXPECT_STREQ(chat_macros[0], "No");
    EXPECT_STREQ(chat_macros[2], "Ready ");

    ASSERT_TRUE(M_SaveDefaults());
    std::string saved = ReadText(cfg);

    // The user's lines come back where they were; the leading blank lines and
    // the run of blank lines shrink, the values are rewritten in the file's
    // format.
    std::string expect = fresh;
    expect = Replace(expect, upHelp + ValueLine("key_up", 173),
                     upHelp + "; my movement keys\n" + ValueLine("key_up", 0x48));
    expect = Replace(expect, ValueLine("key_fire", 157) + "\n",
                     ValueLine("key_fire", 157) + "\nbogus_setting 12\nkey_use\n");
    expect = Replace(expect, ValueLine("music_volume", 8), ValueLine("music_volume", 9));
    expect = Replace(expect, ValueLine("autorun", 0) + "\n", ValueLine("autorun", 0) + "\nchatmacro0 No\n");
    expect = Replace(expect, TextLine("chatmacro2", "I'm OK."), TextLine("chatmacro2", "Ready "));
    expect += "; the end\n";
    EXPECT_EQ(saved, expect);

    // And the file is stable from then on.
    Load(cfg);
    ASSERT_TRUE(M_SaveDefaults());
    EXPECT_EQ(ReadText(cfg), saved);
}

TEST(ConfigFile, HelpLinesFollowConfigHelp)
{
    TempDir dir;
    std::string cfg = dir / "tavlin.cfg";
    WriteText(cfg, "; mine\nconfig_help 0\n");
    Load(cfg);
    EXPECT_EQ(config_help, 0);
    ASSERT_TRUE(M_SaveDefaults());
    std::string text = ReadText(cfg);
    // No header and no help lines: the comment, then value lines separated
    // by blank lines.
    std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), (size_t)(1 + 2 * NUMDEFAULTS - 1));
    EXPECT_EQ(lines[0], "; mine");
    EXPECT_EQ(lines[1], ValueLine("config_help", 0));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], ValueLine("orig_vorn_compatibility", 0));
    EXPECT_EQ(text.find('['), std::string::npos);

    // Turning help back on writes the header once and a help line per row;
    // the next save finds both in the file and adds none.
    WriteText(cfg, Replace(text, ValueLine("config_help", 0), "config_help 1"));
    Load(cfg);
    ASSERT_TRUE(M_SaveDefaults());
    std::string with_help = ReadText(cfg);
    EXPECT_EQ(with_help.compare(0, 1, ";"), 0);
    EXPECT_NE(with_help.find(".cfg format:"), std::string::npos);
    Load(cfg);
    ASSERT_TRUE(M_SaveDefaults());
    EXPECT_EQ(ReadText(cfg), with_help);

    // Off again: the old help lines are dropped, the header stays a comment.
    WriteText(cfg, Replace(with_help, ValueLine("config_help", 1), "config_help 0"));
    Load(cfg);
    ASSERT_TRUE(M_SaveDefaults());
    std::string without = ReadText(cfg);
    EXPECT_EQ(without.find("\n["), std::string::npos);
    EXPECT_NE(without.find(".cfg format:"), std::string::npos);
}

TEST(ConfigParse, OptionLines)
{
    TempDir dir;
    Load(dir / "none.cfg");
    struct IntCase
    {
        const char *line;
        int result;
        int *var;
        int expect;
    } ints[] = {
        {"key_fire 0x9d", 0, &key_fire, 157},
        {"key_use 040", 0, &key_use, 32},
        {"KEY_SPEED 0X2A", 0, &key_speed, 42},
        {"  music_volume\t11  ", 0, &snd_MusicVolume, 11},
        {"sfx_volume 3", 0, &snd_SfxVolume, 3},
        {"sfx_volume 20", 0, &snd_SfxVolume, 3},  // out of range: ignored
        {"sfx_volume -1", 0, &snd_SfxVolume, 3},  // out of range: ignored
        {"sfx_volume", 1, &snd_SfxVolume, 3},      // no value
        {"sfx_volume \"4\"", 1, &snd_SfxVolume, 3}, // a text for a number
        {"sfx_volume four", 1, &snd_SfxVolume, 3},  // not a number
        {"_sfx_volume 5", 1, &snd_SfxVolume, 3},    // key must start alphanumeric
        {"sfx_volumes 5", 1, &snd_SfxVolume, 3},    // unknown key
        {"max_player_corpse -7", 0, &default_bodyquesize, -7},
        {"max_player_corpse 99999999999", 0, &default_bodyquesize, -7}, // beyond int
        {"joystick_num 99999", 0, &i_SDLJoystickNum, 99999},
        {"joystick_num -2", 0, &i_SDLJoystickNum, 99999},
        {"screenblocks 3", 0, &screenblocks, 3},
        {"screenblocks 2", 0, &screenblocks, 3},
        {"weapon_recoil 0", 0, &default_weapon_recoil, 0},
        {"weapon_choice_4 9", 0, &weapon_preferences[0][3], 9},
        {"mapcolor_ply2 7", 0, &mapcolor_plyr[1], 7},
    };
    weapon_recoil = 1;
    for (const IntCase &c : ints)
    {
        EXPECT_EQ(M_ParseOption(c.line, false), c.result) << c.line;
        EXPECT_EQ(*c.var, c.expect) << c.line;
    }
    EXPECT_EQ(weapon_recoil, 1); // the file sets only the configured value

    struct TextCase
    {
        std::string line;
        int result;
        int slot;
        std::string expect;
    } texts[] = {
        {"chatmacro0 No", 1, 0, "No"},
        {"chatmacro0 \"Yes sir\"", 0, 0, "Yes sir"},
        {"chatmacro1 \"  spaced \"  \r", 0, 1, "  spaced "},
        {"chatmacro2 \"unterminated  ", 0, 2, "unterminated"},
        {"chatmacro3 \"\"", 0, 3, ""},
        {"chatmacro3 \"", 0, 3, ""},
        {"chatmacro4 12", 1, 4, "Help!"},
        // The value is at most 99 characters, counting the opening quote.
        {"chatmacro5 \"" + std::string(150, 'x') + "\"", 0, 5, std::string(98, 'x')},
    };
    for (const TextCase &c : texts)
    {
        EXPECT_EQ(M_ParseOption(c.line.c_str(), false), c.result) << c.line;
        EXPECT_EQ(std::string(chat_macros[c.slot]), c.expect) << c.line;
    }
}

TEST(ConfigOptions, LumpSetsWadSettableRowsForTheGameButIsNotSaved)
{
    TempDir dir;
    std::string cfg = dir / "tavlin.cfg";
    WriteText(cfg, "mapcolor_back 100\nchatmacro0 \"mine\"\nsfx_volume 11\n");
    Load(cfg);
    weapon_recoil = default_weapon_recoil;
    player_bobbing = default_player_bobbing;

    static const char lump[] = "weapon_recoil 0\r\n"
                               "sfx_volume 3\n"        // not settable by a WAD
                               "player_bobbing 0\n"    // not settable by a WAD
                               "mapcolor_back 5\0"     // a NUL ends a line too
                               "chatmacro0 \"from the wad\"\n"
                               "mapcolor_grid 300\n"   // out of range
                               "hud_msg_lines 4";      // last line, no line end
    M_ApplyOptionsLump(lump, sizeof lump - 1);
    EXPECT_EQ(weapon_recoil, 0);
    EXPECT_EQ(default_weapon_recoil, 0);
    EXPECT_EQ(snd_SfxVolume, 11);
    EXPECT_EQ(player_bobbing, 1);
    EXPECT_EQ(default_player_bobbing, 1);
    EXPECT_EQ(mapcolor_back, 5);
    EXPECT_STREQ(chat_macros[0], "from the wad");
    EXPECT_EQ(mapcolor_grid, 104);
    EXPECT_EQ(hud_msg_lines, 4);
    EXPECT_TRUE(M_LookupDefault("mapcolor_back")->modified);
    EXPECT_FALSE(M_LookupDefault("mapcolor_grid")->modified);

    // A second lump changes the value again; the user's value is still the
    // one that is saved.
    static const char again[] = "mapcolor_back 6\nchatmacro0 \"again\"\n";
    M_ApplyOptionsLump(again, sizeof again - 1);
    EXPECT_EQ(mapcolor_back, 6);

    ASSERT_TRUE(M_SaveDefaults());
    std::vector<std::string> lines = Lines(ReadText(cfg));
    EXPECT_NE(FindLine(lines, ValueLine("weapon_recoil", 1)), -1);
    EXPECT_NE(FindLine(lines, ValueLine("mapcolor_back", 100)), -1);
    EXPECT_NE(FindLine(lines, ValueLine("hud_msg_lines", 1)), -1);
    EXPECT_NE(FindLine(lines, ValueLine("sfx_volume", 11)), -1);
    EXPECT_NE(FindLine(lines, TextLine("chatmacro0", "mine")), -1);
}

TEST(ConfigSave, FailedSaveLeavesTheOldFileIntact)
{
    TempDir dir;
    std::string cfg = dir / "tavlin.cfg";
    const std::string old = "; keep me\nsfx_volume 5\n";
    WriteText(cfg, old);
    Load(cfg);
    snd_SfxVolume = 12;

    // The new contents cannot be written out.
    std::string err;
    {
        FileSizeLimit full(2048); // room for the message, not the configuration
        testing::internal::CaptureStderr();
        bool saved = M_SaveDefaults();
        err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(saved);
    }
    EXPECT_NE(err.find("Could not write defaults to " + dir / TempPrefix()), std::string::npos) << err;
    EXPECT_NE(err.find(cfg + " left unchanged"), std::string::npos) << err;
    EXPECT_EQ(ReadText(cfg), old);
    EXPECT_EQ(OtherFiles(dir.path, {"tavlin.cfg"}), 0);

    // Once there is room the save goes through and leaves no temporary file
    // behind.
    ASSERT_TRUE(M_SaveDefaults());
    EXPECT_NE(FindLine(Lines(ReadText(cfg)), ValueLine("sfx_volume", 12)), -1);
    EXPECT_EQ(OtherFiles(dir.path, {"tavlin.cfg"}), 0);

    // A configuration path whose directory is a regular file.
    WriteText(dir / "plain", "x");
    Load(dir / "plain/tavlin.cfg");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(M_SaveDefaults());
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not write defaults to"), std::string::npos);
    EXPECT_EQ(ReadText(dir / "plain"), "x");
}

TEST(ConfigSave, SymbolicLinkIsKept)
{
    TempDir dir;
    fs::create_directory(dir / "real");
    std::string real = dir / "real/settings.cfg";
    WriteText(real, "autorun 1\n");
    std::string link = dir / "tavlin.cfg";
    fs::create_symlink(real, link);
    Load(link);
    EXPECT_EQ(autorun, 1);
    key_map = 77;
    ASSERT_TRUE(M_SaveDefaults());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(FindLine(Lines(ReadText(real)), ValueLine("key_map", 77)), -1);
}

TEST(Files, WriteFileReplacesTheWholeFileAndKeepsTheOldOneOnFailure)
{
    TempDir dir;
    std::string name = dir / "save0.dsg";
    EXPECT_TRUE(M_WriteFile(name.c_str(), "longer contents", 15));
    EXPECT_EQ(ReadText(name), "longer contents");
    EXPECT_TRUE(M_WriteFile(name.c_str(), "short", 5));
    EXPECT_EQ(ReadText(name), "short");
    EXPECT_TRUE(M_WriteFile((dir / "empty").c_str(), "", 0));
    EXPECT_TRUE(fs::exists(dir / "empty"));
    EXPECT_EQ(fs::file_size(dir / "empty"), 0u);

    // The new contents cannot be written: the old file stays as it was.
    {
        int err;
        bool wrote;
        {
            FileSizeLimit full(4);
            errno = 0;
            wrote = M_WriteFile(name.c_str(), "new data", 8);
            err = errno;
        }
        EXPECT_FALSE(wrote);
        EXPECT_NE(err, 0);
        EXPECT_EQ(ReadText(name), "short");
    }

    EXPECT_FALSE(M_WriteFile((dir / "no/such/dir/file").c_str(), "x", 1));
    EXPECT_FALSE(M_WriteFile(name.c_str(), nullptr, 4));
    EXPECT_FALSE(M_WriteFile(name.c_str(), "x", -1));
    EXPECT_EQ(ReadText(name), "short");

    // Only the target is left in the directory.
    EXPECT_EQ(OtherFiles(dir.path, {"save0.dsg", "empty"}), 0);
}

// Several instances saving the same files at once (network nodes on one
// machine share a configuration): every save succeeds, and each file is
// always one writer's complete contents.
TEST(Files, ConcurrentWritersNeverClash)
{
    TempDir dir;
    std::string cfg = dir / "tavlin.cfg", save = dir / "save0.dsg";
    Load(cfg);
    constexpr int writers = 6, rounds = 40;
    std::vector<pid_t> pids;
    for (int w = 0; w < writers; w++)
    {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            std::string data(20000 + w, (char)('a' + w));
            int failures = 0;
            for (int i = 0; i < rounds; i++)
            {
                snd_SfxVolume = w;
                failures += !M_SaveDefaults();
                failures += !M_WriteFile(save.c_str(), data.data(), (int)data.size());
            }
            _exit(failures ? 1 : 0);
        }
        pids.push_back(pid);
    }
    // Meanwhile every read sees one complete file.
    for (int i = 0; i < 200; i++)
    {
        std::string got = fs::exists(save) ? ReadText(save) : std::string(20000, 'a');
        ASSERT_GE(got.size(), 20000u);
        ASSERT_LT(got.size(), 20000u + writers);
        EXPECT_EQ(got, std::string(got.size(), (char)('a' + (got.size() - 20000))));
    }
    for (pid_t pid : pids)
    {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
    }
    std::vector<std::string> lines = Lines(ReadText(cfg));
    int found = 0;
    for (int w = 0; w < writers; w++)
        found += FindLine(lines, ValueLine("sfx_volume", w)) != -1;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(OtherFiles(dir.path, {"tavlin.cfg", "save0.dsg"}), 0);
}

TEST(Files, ReadFileReadsAllBytesIntoTheZone)
{
    TempDir dir;
    std::string name = dir / "data";
    const char bytes[] = {'a', 0, 'b', '\n', (char)0xff};
    WriteText(name, std::string(bytes, sizeof bytes));
    byte *buf = nullptr;
    ASSERT_EQ(M_ReadFile(name.c_str(), &buf), (int)sizeof bytes);
    EXPECT_EQ(memcmp(buf, bytes, sizeof bytes), 0);
    EXPECT_EQ(Z_BlockTag(buf), PU_STATIC);
    Z_Free(buf);

    WriteText(dir / "zero", "");
    buf = nullptr;
    EXPECT_EQ(M_ReadFile((dir / "zero").c_str(), &buf), 0);
    EXPECT_NE(buf, nullptr);
}

TEST(Files, ReadFileFailuresAreFatal)
{
    TempDir dir;
    std::string missing = dir / "missing.lmp";
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            byte *buf;
            M_ReadFile(missing.c_str(), &buf);
        },
        testing::ExitedWithCode(255), "Couldn't read file .*missing.lmp: No such file or directory");
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            byte *buf;
            M_ReadFile(dir.path.c_str(), &buf);
        },
        testing::ExitedWithCode(255), "Couldn't read file .*: Is a directory");
}

TEST(Files, PerUserDirectories)
{
    TempDir dir;
    setenv("XDG_CONFIG_HOME", (dir / "cfg/nested").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    EXPECT_EQ(std::string(M_UserConfigDir()), dir / "cfg/nested/tavlin");
    EXPECT_TRUE(fs::is_directory(dir / "cfg/nested/tavlin"));
    EXPECT_EQ(std::string(M_UserDataDir()), dir / "data/tavlin");
    EXPECT_TRUE(fs::is_directory(dir / "data/tavlin"));

    // Without the variables (or with relative ones, which do not count) the
    // directories are under the home directory.
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_CONFIG_HOME", "relative/path", 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(std::string(M_UserConfigDir()), dir / "home/.config/tavlin");
    EXPECT_EQ(std::string(M_UserDataDir()), dir / "home/.local/share/tavlin");
    EXPECT_TRUE(fs::is_directory(dir / "home/.config/tavlin"));
    EXPECT_TRUE(fs::is_directory(dir / "home/.local/share/tavlin"));
    EXPECT_FALSE(fs::exists("relative"));

    EXPECT_TRUE(M_DirIsWritable(dir.path.c_str()));
    EXPECT_FALSE(M_DirIsWritable((dir / "absent").c_str()));
    WriteText(dir / "file", "x");
    EXPECT_FALSE(M_DirIsWritable((dir / "file").c_str()));
    EXPECT_FALSE(M_DirIsWritable(nullptr));

    // The configuration file lives beside the executable when that directory
    // is writable, else in the per-user directory.
    EXPECT_EQ(std::string(M_DefaultConfigPath(dir.path.c_str())), dir / "tavlin.cfg");
    EXPECT_EQ(std::string(M_DefaultConfigPath((dir / "absent").c_str())), dir / "home/.config/tavlin/tavlin.cfg");
}
