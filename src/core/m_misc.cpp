#include "m_misc.h"

#include "i_system.h"
#include "z_zone.h"

#include <cstdio>

int config_help = 1;
int default_bodyquesize = 32;
int default_snd_card = -1;
int default_mus_card = -1;
int autorun;
int key_autorun = 186;
int screenblocks = 10;
int general_translucency = 1;
int tran_filter_pct = 66;

// stub: the defaults table and the configuration file.
void M_LoadDefaults() {}
void M_SaveDefaults() {}
int M_ParseOption(const char *, bool) { return 1; }
void M_LoadOptions() {}

bool M_WriteFile(const char *name, const void *source, int length)
{
    FILE *fp = fopen(name, "wb");
    if (!fp)
        return false;
    bool ok = fwrite(source, 1, length, fp) == (size_t)length;
    ok = (fclose(fp) == 0) && ok;
    if (!ok)
        remove(name);
    return ok;
}

int M_ReadFile(const char *name, byte **buffer)
{
    FILE *fp = fopen(name, "rb");
    if (fp && fseek(fp, 0, SEEK_END) == 0)
    {
        long length = ftell(fp);
        if (length >= 0 && fseek(fp, 0, SEEK_SET) == 0)
        {
            *buffer = (byte *)Z_Malloc(length ? length : 1, PU_STATIC, nullptr);
            if (fread(*buffer, 1, length, fp) == (size_t)length)
            {
                fclose(fp);
                return (int)length;
            }
        }
    }
    if (fp)
        fclose(fp);
    I_Error("Couldn't read file %s: %s", name, "(Unknown Error)");
}

// stub: screenshots.
void M_ScreenShot() {}
