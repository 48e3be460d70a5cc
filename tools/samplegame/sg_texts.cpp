/*
 * Builds the text patch as one string and stores it as a lump. The [STRINGS] section is filled
 * from the map titles, the story screens and the cast table, then [PARS] gets a line for each par
 * time. Titles and story screens get their keys from their position, so their order matters, while
 * cast names carry their own key.
 */
#include "sg_texts.h"

#include "sg_screens.h"

#include <string>

namespace samplegame
{

namespace
{

// Story screens (upper case: the text font has capitals only), each line
// well inside the screen's width.
const char *const story[6] = {
    // After MAP06.
    "THE OUTER STATION IS QUIET AGAIN.\n"
    "BUT THE SIGNAL STILL COMES FROM BELOW,\n"
    "FROM LEVELS NO PLAN OF THE BASE SHOWS.\n"
    "\n"
    "THE LIFTS STILL RUN. THE LIGHTS DO NOT.\n"
    "YOU COUNT YOUR SHELLS AND GO DOWN.",
    // After MAP11.
    "THE VAULTS WERE NEVER MEANT TO OPEN.\n"
    "SOMETHING OPENED THEM FROM THE INSIDE.\n"
    "\n"
    "BEYOND THE LAST DOOR THE CORRIDORS\n"
    "TURN TO OLD STONE, AND THE STONE\n"
    "IS WARM TO THE TOUCH.",
    // After MAP20.
    "THE QUARRY FALLS SILENT BEHIND YOU.\n"
    "AHEAD THE SKY BURNS RED OVER A CITY\n"
    "THAT IS BUILT OF ASH AND IRON.\n"
    "\n"
    "AT ITS HEART THE RIFT IS WIDENING.\n"
    "SOMEONE HAS TO CLOSE IT.",
    // After MAP30: the end.
    "THE RIFT FOLDS IN ON ITSELF WITH A\n"
    "SOUND LIKE A DOOR SLAMMING FAR AWAY.\n"
    "\n"
    "THE STATION IS YOURS. THE SIGNAL IS\n"
    "GONE. FOR THE FIRST TIME IN DAYS YOU\n"
    "CAN HEAR YOUR OWN HEARTBEAT.\n"
    "\n"
    "NOW MEET THE ONES YOU FOUGHT.",
    // Entering MAP31.
    "A HIDDEN STAIR LEADS AWAY FROM THE\n"
    "CITADEL, DOWN TO AN ARCHIVE THAT\n"
    "NOBODY WAS SUPPOSED TO FIND.",
    // Entering MAP32.
    "ONE LAST ROOM. THE ARCHIVE KEEPS\n"
    "ITS WORST SECRET FOR THE END.",
};

// Each pair is a patch key and the name written after it; the order here only sets the order of
// the lines.
const char *const cast[][2] = {
    {"CC_ZOMBIE", "RIFLEMAN"},        {"CC_SHOTGUN", "SERGEANT"},       {"CC_HEAVY", "HEAVY GUNNER"},
    {"CC_IMP", "SPIKER"},             {"CC_DEMON", "BITER"},            {"CC_LOST", "FLAMING SKULL"},
    {"CC_CACO", "GAZER"},             {"CC_HELL", "TAN KNIGHT"},        {"CC_BARON", "CRIMSON KNIGHT"},
    {"CC_ARACH", "BRAIN WALKER"},     {"CC_PAIN", "BROODER"},           {"CC_REVEN", "BONE ROCKETEER"},
    {"CC_MANCU", "CANNON BELLY"},     {"CC_ARCH", "FIRE RAISER"},       {"CC_SPIDER", "THE GREAT WALKER"},
    {"CC_CYBER", "THE HORNED TITAN"}, {"CC_HERO", "OUR HERO"},
};

// A value for [STRINGS]: line breaks become the two characters "\n".
std::string escaped(const std::string &s)
{
    // An entry takes one line, so a real line break would cut the text short. An A, a break and a
    // B go in as three characters and come out as four.
    std::string out;
    for (char c : s)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

} // namespace

void add_texts(Assets &a, const std::vector<int> &pars)
{
    std::string t = "# The sample game's texts: level names, story screens, cast names, par times.\n\n";
    t += "[STRINGS]\n";
    // Indexed up to 31 without a check, so at least 32 titles are needed; m = 0 gives HUSTR_1.
    const auto &titles = map_titles();
    for (int m = 0; m < 32; m++)
        t += "HUSTR_" + std::to_string(m + 1) + " = LEVEL " + std::to_string(m + 1) + ": " + titles[m] + "\n";
    // story[0] becomes C1TEXT and story[5] becomes C6TEXT.
    for (int i = 0; i < 6; i++)
        t += "C" + std::to_string(i + 1) + "TEXT = " + escaped(story[i]) + "\n";
    for (const auto &c : cast)
        t += std::string(c[0]) + " = " + c[1] + "\n";
    t += "\n[PARS]\n";
    // Stops at the end of the list or after 32 maps, whichever comes first.
    for (size_t m = 0; m < pars.size() && m < 32; m++)
        t += "par " + std::to_string(m + 1) + " " + std::to_string(pars[m]) + "\n";
    t += "\n";
    a.lump("DEHACKED", wadkit::Bytes(t.begin(), t.end()));
}

} // namespace samplegame
