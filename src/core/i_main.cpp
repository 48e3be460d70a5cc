// Program entry.

#include "d_main.h"
#include "i_system.h"
#include "m_argv.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
// Goes out through fputs, not printf, so a percent sign in this text would be printed as it
// stands.
const char usage[] = "Usage: tavlin [options]\n"
                     "\n"
                     "Game data:\n"
                     "  -iwad FILE|DIR        the main game data file, or where to look for it\n"
                     "  -file FILE...         add-on WAD and lump files\n"
                     "  -deh FILE..., -zvx FILE...   text patches;  -dehout, -zvxout FILE  their log\n"
                     "  -save DIR             directory for saved games\n"
                     "  -config FILE          configuration file to read and write\n"
                     "  @FILE                 read more arguments from a response file\n"
                     "\n"
                     "Starting a game:\n"
                     "  -skill 1-5  -episode N  -warp MAP | -warp EPISODE MAP  -pistolstart\n"
                     "  -nomonsters  -respawn  -fast  -deathmatch  -altdeath  -turbo [PERCENT]\n"
                     "  -timer MINUTES  -avg  -frags COUNT  -loadgame SLOT\n"
                     "\n"
                     "Demos:\n"
                     "  -record NAME  -recordfrom SLOT NAME  -maxdemo KB\n"
                     "  -playdemo NAME  -timedemo NAME  -fastdemo NAME\n"
                     "\n"
                     "Network:\n"
                     "  -net PLAYER HOST[:PORT]...  -port PORT  -dup TICS  -extratic  -debugfile\n"
                     "\n"
                     "Sound, video and input:\n"
                     "  -nosound  -nomusic  -nosfx  -nodraw  -noblit  -aspect  -grabmouse  -nograbmouse\n"
                     "\n"
                     "Other:\n"
                     "  -devparm  -cdrom  -speed PERCENT  -blockmap  -dumplumps FILE  -statcopy DEST\n"
                     "  -unattended           never wait for a key at exit\n"
                     "  -shotat TIC FILE      write the frame composed at game tic TIC to FILE and exit\n"
                     "  -checksum [N]         print world checksums\n"
                     "  -help, --help         this text;  --version  the version\n";

// -help and --version are answered before anything starts, with no display.
bool AnswerHelpOrVersion(int argc, char **argv)
{
    // Starts after the program name. The first match wins: with both options given, the earlier
    // one decides what is printed.
    for (int i = 1; i < argc; i++)
    {
        // Case and one or two dashes make no difference. Position makes none either: "-record
        // -help" prints the usage, because an option's value is compared like any other argument.
        if (!strcasecmp(argv[i], "-help") || !strcasecmp(argv[i], "--help"))
        {
            fputs(usage, stdout);
            return true;
        }
        if (!strcasecmp(argv[i], "--version") || !strcasecmp(argv[i], "-version"))
        {
            puts("Tavlin 3.02");
            return true;
        }
    }
    return false;
}
} // namespace

// Control leaves through D_VornMain, which is declared never to return. Only the help or version
// answer and a failed SDL start come back from here, and both do so before any exit handler is
// registered.
int main(int argc, char **argv)
{
    // Stored before anything else because M_CheckParm reads the command line from these globals,
    // not from parameters.
    myargc = argc;
    myargv = argv;

    if (AnswerHelpOrVersion(argc, argv))
        return 0;

    // SDL reports failure with a negative value. Sound is not requested here; only video and
    // joystick are started. Returning at this point leaves D_Envorn unregistered, so no exit work
    // runs for a program that never started.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
    {
        printf("Failed to initialize SDL library.\n");
        return -1;
    }

    // Registered first, so it runs last.
    I_AtExit(D_Envorn, "D_Envorn");

    D_VornMain();
}
