// Entry points for the text the engine reads: the configuration file, the
// "OPTIONS" lump and response files.
#include "fz_common.h"
#include "fz_targets.h"

#include "d_iwad.h"
#include "m_argv.h"
#include "m_misc.h"

#include <string>

// A configuration file read at start-up, then written back beside itself.
int FZ_Config(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        static std::string path;
        path = fuzz::WriteTemp("fuzz.cfg", data, size);
        static char arg0[] = "tavlin", arg1[] = "-config";
        static char *argv[4];
        argv[0] = arg0;
        argv[1] = arg1;
        argv[2] = path.data();
        argv[3] = nullptr;
        myargc = 3;
        myargv = argv;
        M_LoadDefaults();
        M_SaveDefaults();
    });
}

// An "OPTIONS" lump applied over the built-in defaults.
int FZ_Options(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        static char arg0[] = "tavlin", arg1[] = "-config", arg2[] = "/nonexistent/tavlin.cfg";
        static char *argv[] = {arg0, arg1, arg2, nullptr};
        myargc = 3;
        myargv = argv;
        M_LoadDefaults();
        M_ApplyOptionsLump(data, size);
    });
}

// A response file given as "@file" among other options, expanded into the
// command line.
int FZ_Response(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        static std::string path;
        path = "@" + fuzz::WriteTemp("fuzz.rsp", data, size);
        static char arg0[] = "tavlin", arg2[] = "-nomonsters";
        static char *argv[4];
        argv[0] = arg0;
        argv[1] = path.data();
        argv[2] = arg2;
        argv[3] = nullptr;
        myargc = 3;
        myargv = argv;
        FindResponseFile();
        for (int i = 0; i < myargc; i++)
            if (!myargv[i])
                I_Error("fuzz: argument %d of %d is missing", i, myargc);
        M_CheckParm("-file");
    });
}
