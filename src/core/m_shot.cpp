/*
 * Takes a screenshot by building a complete PCX or BMP file in memory and then writing it out.
 * M_ScreenShot settles on a folder, finds an unused name, prepares palette and pixels, and hands
 * them to one of the two writers. The image builders touch neither disk nor game state, so equal
 * input gives equal bytes. The reason for a failed write travels in errno from WriteImage to the
 * message at the end of M_ScreenShot.
 */
#include "m_shot.h"

#include "g_game.h"
#include "i_video.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "s_sound.h"
#include "sounds.h"
#include "v_video.h"
#include "vorndef.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
int shotnumber; // continues across the screenshots of one run

bool WriteImage(const char *filename, const std::string &image)
{
    FILE *fp = fopen(filename, "wb");
    if (!fp)
        return false;
    // With an element size of 1, fwrite returns a byte count, so a short write shows up as a
    // mismatch.
    bool ok = fwrite(image.data(), 1, image.size(), fp) == image.size();
    // Buffered bytes may reach the disk only in fclose, so a full disk can first be noticed here.
    if (fclose(fp) != 0)
        ok = false;
    if (!ok)
    {
        // remove can set errno itself; the caller needs the reason for the failed write.
        int saved = errno;
        remove(filename);
        errno = saved;
    }
    return ok;
}

std::string ToString(const ByteWriter &w)
{
    // The length is passed explicitly because the image contains zero bytes.
    return std::string((const char *)w.data(), w.size());
}

bool FileExists(const std::string &name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}
} // namespace

std::string M_PCXImage(const byte *data, int width, int height, const byte *palette)
{
    ByteWriter w;
    w.u8(10); // manufacturer
    w.u8(5);  // version
    w.u8(1);  // run-length encoding
    w.u8(8);  // bits per pixel
    w.u16le(0);
    w.u16le(0);
    // The window bounds are inclusive: a width of 320 is stored as 319.
    w.u16le((uint16_t)(width - 1));
    w.u16le((uint16_t)(height - 1));
    w.u16le((uint16_t)width);
    w.u16le((uint16_t)height);
    w.zeros(48); // 16-colour palette
    w.u8(0);     // reserved
    w.u8(1);     // colour planes
    w.u16le((uint16_t)width); // bytes per line
    w.u16le(2);               // palette type
    // Pads the header to 128 bytes, where the pixel data must begin.
    w.zeros(58);
    for (int i = 0; i < width * height; i++)
    {
        // A byte with both top bits set is read as a run count. Pixel 0xc5 therefore goes out as
        // 0xc1 0xc5, while 0x20 goes out as itself.
        if (data[i] >= 0xc0)
            w.u8(0xc1); // a run of one
        w.u8(data[i]);
    }
    w.u8(12);
    w.bytes(palette, 768);
    return ToString(w);
}

std::string M_BMPImage(const byte *data, int width, int height, const byte *palette)
{
    // BMP rows are padded to a multiple of four bytes: 320 stays 320, 321 becomes 324.
    uint32_t rowsize = ((uint32_t)width + 3) & ~3u;
    uint32_t imagesize = rowsize * (uint32_t)height;
    ByteWriter w;
    w.u8('B');
    w.u8('M');
    // 1078 is the 14-byte file header, the 40-byte information header and 256 palette entries of 4
    // bytes.
    w.u32le(imagesize + 1078); // file size
    w.u16le(0);
    w.u16le(0);
    w.u32le(1078); // data offset
    w.u32le(40);   // information header size
    w.s32le(width);
    w.s32le(height);
    w.u16le(1); // planes
    w.u16le(8); // bits per pixel
    w.u32le(0); // no compression
    w.u32le(imagesize);
    w.s32le(0); // pixels per metre
    w.s32le(0);
    w.u32le(256); // colours used
    w.u32le(256); // important colours
    for (int i = 0; i < 256; i++)
    {
        w.u8(palette[i * 3 + 2]);
        w.u8(palette[i * 3 + 1]);
        w.u8(palette[i * 3]);
        w.u8(0);
    }
    // A positive height in the header means the bottom row comes first.
    for (int y = height - 1; y >= 0; y--)
    {
        w.bytes(data + (size_t)y * width, (size_t)width);
        w.zeros(rowsize - (uint32_t)width);
    }
    return ToString(w);
}

bool WritePCXfile(const char *filename, const byte *data, int width, int height, const byte *palette)
{
    return WriteImage(filename, M_PCXImage(data, width, height, palette));
}

bool WriteBMPfile(const char *filename, const byte *data, int width, int height, const byte *palette)
{
    return WriteImage(filename, M_BMPImage(data, width, height, palette));
}

std::string M_ScreenShotDir()
{
    if (M_DirIsWritable("."))
        return ".";
    const char *dir = M_UserDataDir();
    return M_DirIsWritable(dir) ? dir : "";
}

void M_ScreenShot()
{
    errno = 0;
    bool ok = false;
    std::string dir = M_ScreenShotDir();
    const char *ext = screenshot_pcx ? "pcx" : "bmp";
    std::string name;

    if (!dir.empty())
    {
        for (int tries = 0; tries < 10000; tries++, shotnumber++)
        {
            char base[32];
            snprintf(base, sizeof base, "vorn%02d.%s", shotnumber, ext);
            std::string candidate = dir == "." ? std::string(base) : dir + "/" + base;
            if (!FileExists(candidate))
            {
                // The loop is left before shotnumber advances, so the next screenshot tests this
                // number again and steps past it once the file exists.
                name = candidate;
                break;
            }
        }
    }

    if (!name.empty())
    {
        int lump = W_CheckNumForName("PLAYPAL");
        if (lump >= 0 && W_LumpLength(lump) >= 768)
        {
            const byte *playpal = (const byte *)W_CacheLumpNum(lump, PU_CACHE);
            byte pal[768];
            // The cast turns a negative setting into a huge number, so one comparison limits the
            // index to 0..4.
            const byte *gamma = gammatable[(unsigned)usegamma <= 4 ? usegamma : 0];
            // The colours are copied before Z_Malloc runs, because that call may free PU_CACHE
            // blocks, this lump among them.
            for (int i = 0; i < 768; i++)
                pal[i] = gamma[playpal[i]];
            byte *linear = (byte *)Z_Malloc(SCREENWIDTH * SCREENHEIGHT, PU_STATIC, nullptr);
            memset(linear, 0, SCREENWIDTH * SCREENHEIGHT);
            I_ReadScreen(linear);
            // Finding a free name means stat has just failed and set errno; without this the
            // message could blame the wrong step.
            errno = 0;
            ok = screenshot_pcx
                     ? WritePCXfile(name.c_str(), linear, SCREENWIDTH, SCREENHEIGHT, pal)
                     : WriteBMPfile(name.c_str(), linear, SCREENWIDTH, SCREENHEIGHT, pal);
            Z_Free(linear);
        }
    }

    if (ok)
    {
        S_StartSound(nullptr, gamemode == commercial ? sfx_radio : sfx_tink);
        return;
    }
    vorn_printf("%s", errno ? strerror(errno) : "Could not take screenshot");
    S_StartSound(nullptr, sfx_oof);
}
