// Encoders: pictures, flats, palettes, colour maps, textures, sounds, MUS
// music and the end screen.
#include "wadkit/endtext.h"
#include "wadkit/mus.h"
#include "wadkit/palette.h"
#include "wadkit/picture.h"
#include "wadkit/sound.h"
#include "wadkit/texture.h"

#include <gtest/gtest.h>

using namespace wadkit;

TEST(WadkitMedia, PictureBytesWithTransparencyAndOffsets)
{
    // 2 x 3: column 0 = rows 0 and 2 opaque (two posts), column 1 empty.
    Image img(2, 3, 5);
    img.at(0, 2) = 6;
    img.clear(0, 1);
    for (int y = 0; y < 3; y++)
        img.clear(1, y);
    Bytes b = encode_picture(img, -3, 40);
    Bytes want = {2, 0, 3, 0, 0xfd, 0xff, 40, 0, // size and offsets
                  16, 0, 0, 0, 27, 0, 0, 0,       // column offsets
                  0, 1, 5, 5, 5,                  // post: row 0, 1 pixel (pads)
                  2, 1, 6, 6, 6,                  // post: row 2
                  255,                            // end of column 0
                  255};                           // column 1: no posts
    EXPECT_EQ(b, want);
    int lo = 0, to = 0;
    Image back = decode_picture(b, &lo, &to);
    EXPECT_EQ(lo, -3);
    EXPECT_EQ(to, 40);
    EXPECT_TRUE(back.opaque(0, 0));
    EXPECT_FALSE(back.opaque(0, 1));
    EXPECT_EQ(back.at(0, 2), 6);
    EXPECT_FALSE(back.opaque(1, 1));
}

TEST(WadkitMedia, PictureRoundTripAndLimits)
{
    Image img(37, 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 37; x++)
        {
            img.at(x, y) = uint8_t(x * 7 + y);
            if ((x + y / 9) % 4 == 0)
            {
                img.clear(x, y);
            }
        }
    Image back = decode_picture(encode_picture(img));
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 37; x++)
        {
            ASSERT_EQ(back.opaque(x, y), img.opaque(x, y));
            if (img.opaque(x, y))
            {
                ASSERT_EQ(back.at(x, y), img.at(x, y));
            }
        }
    // A fully opaque column is a single post (walls are drawn from it).
    Bytes solid = encode_picture(Image(1, 128, 9));
    EXPECT_EQ(solid.size(), 8u + 4u + 4u + 128u + 1u);
    EXPECT_THROW(encode_picture(Image(4, 256)), Error);
    EXPECT_THROW(encode_picture(Image(0, 4)), Error);
    // Malformed lumps are refused, not read past.
    Bytes bad = encode_picture(Image(2, 2, 1));
    bad[8] = 200;
    EXPECT_THROW(decode_picture(bad), Error);
    EXPECT_THROW(decode_picture(Bytes{1, 0}), Error);
}

TEST(WadkitMedia, Flats)
{
    Image f(64, 64, 3);
    f.at(5, 1) = 9;
    Bytes b = encode_flat(f);
    ASSERT_EQ(b.size(), 4096u);
    EXPECT_EQ(b[64 + 5], 9);
    EXPECT_THROW(encode_flat(Image(64, 32)), Error);
}

TEST(WadkitMedia, PlaypalAndColormap)
{
    Palette pal = default_palette();
    Bytes pp = make_playpal(pal);
    ASSERT_EQ(pp.size(), 14u * 768u);
    EXPECT_EQ(playpal_palette(pp, 0), pal);
    // Damage palettes grow redder; palette 8 is the strongest.
    Palette p1 = playpal_palette(pp, 1), p8 = playpal_palette(pp, 8);
    int white = nearest_color(pal, 240, 240, 240);
    EXPECT_GT(p8[white].r, p8[white].g + 100);
    EXPECT_LT(p8[white].g, p1[white].g);
    EXPECT_EQ(playpal_palette(pp, 13)[0].g, 32); // black toward green by 1/8
    EXPECT_THROW(playpal_palette(pp, 14), Error);

    Bytes cm = make_colormap(pal);
    ASSERT_EQ(cm.size(), 34u * 256u);
    // Table 0 is the identity for a palette without duplicate colours.
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(cm[i], nearest_color(pal, pal[i].r, pal[i].g, pal[i].b));
    // Light falls off: every colour is no brighter at level 31 than at 0.
    auto luma = [&](int c) { return pal[c].r * 3 + pal[c].g * 6 + pal[c].b; };
    for (int i = 0; i < 256; i++)
        EXPECT_LE(luma(cm[31 * 256 + i]), luma(cm[i]));
    // The invulnerability map turns white dark and black light.
    EXPECT_LT(luma(cm[32 * 256 + white]), luma(cm[32 * 256 + 0]));
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(cm[33 * 256 + i], 0);
}

TEST(WadkitMedia, TextureLumps)
{
    std::vector<TextureDef> defs = {
        {"BIGDOOR", 128, 72, {{"DOORP", 0, 0}, {"DOORP", 64, 0}}},
        {"PANEL", 64, 64, {{"WALLP", -8, 4}}},
    };
    TextureLumps t = build_textures(defs, "NOTEX");
    EXPECT_EQ(t.patch_names, (std::vector<std::string>{"DOORP", "WALLP"}));
    EXPECT_EQ(t.pnames, (Bytes{2, 0, 0, 0, 'D', 'O', 'O', 'R', 'P', 0, 0, 0, 'W', 'A', 'L', 'L', 'P', 0, 0, 0}));
    // Directory: count 3, offsets; first record right after the offsets.
    ASSERT_GE(t.texture.size(), 16u);
    EXPECT_EQ(Bytes(t.texture.begin(), t.texture.begin() + 8), (Bytes{3, 0, 0, 0, 16, 0, 0, 0}));
    std::vector<TextureDef> back = read_texture_lump(t.texture, read_pnames(t.pnames));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].name, "NOTEX");
    EXPECT_EQ(back[1].name, "BIGDOOR");
    EXPECT_EQ(back[1].width, 128);
    ASSERT_EQ(back[1].patches.size(), 2u);
    EXPECT_EQ(back[1].patches[1].originx, 64);
    EXPECT_EQ(back[2].patches[0].patch, "WALLP");
    EXPECT_EQ(back[2].patches[0].originx, -8);
    // Record layout: name, masked, width, height, pad, count, patches.
    // NOTEX (a copy of BIGDOOR, 2 patches) at 16, BIGDOOR at 16 + 42,
    // PANEL at 58 + 42.
    EXPECT_EQ(Bytes(t.texture.begin() + 8, t.texture.begin() + 16), (Bytes{58, 0, 0, 0, 100, 0, 0, 0}));
    EXPECT_THROW(build_textures({{"X", 8, 8, {}}}), Error);
    EXPECT_THROW(read_texture_lump(Bytes{5, 0, 0, 0}, {}), Error);
}

TEST(WadkitMedia, SoundLumps)
{
    std::vector<uint8_t> s = {128, 255, 0, 128};
    Bytes b = encode_sound(s, 11025);
    EXPECT_EQ(b, (Bytes{3, 0, 0x11, 0x2b, 4, 0, 0, 0, 128, 255, 0, 128}));
    SoundData d = decode_sound(b);
    EXPECT_EQ(d.rate, 11025);
    EXPECT_EQ(d.samples, s);
    std::vector<int16_t> pcm = {0, 32767, -32768};
    EXPECT_EQ(decode_sound(encode_sound_s16(pcm)).samples, (std::vector<uint8_t>{128, 255, 0}));
    auto tone = synth_tone(440, 0.1, 11025, 0.5);
    EXPECT_EQ(tone.size(), 1102u);
    EXPECT_EQ(tone[0], 128);
    EXPECT_NE(synth_noise(0.01, 7), synth_noise(0.01, 8));
    Bytes shortlump = b;
    shortlump.pop_back();
    EXPECT_THROW(decode_sound(shortlump), Error);
    Bytes fmt = b;
    fmt[0] = 2;
    EXPECT_THROW(decode_sound(fmt), Error);
    EXPECT_THROW(encode_sound(s, 70000), Error);
}

TEST(WadkitMedia, MusBytes)
{
    MusSong song;
    song.instruments[0] = 30;
    song.notes = {{0, 60, 100, 0, 200}, {15, 38, 127, 0, 1}};
    Bytes b = encode_mus(song);
    // Header: id, score length, score start (14 + 2 instruments), one
    // primary channel, no secondary, two instruments (30, 100 + 38).
    Bytes head = {'M', 'U', 'S', 0x1a};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), head);
    int score_len = b[4] | (b[5] << 8), start = b[6] | (b[7] << 8);
    EXPECT_EQ(start, 18);
    EXPECT_EQ(b[8], 1);
    EXPECT_EQ(b[10], 0);
    EXPECT_EQ(b[12], 2);
    EXPECT_EQ(b[14], 30);
    EXPECT_EQ(b[16], 138);
    ASSERT_EQ(int(b.size()), start + score_len);
    Bytes score(b.begin() + start, b.end());
    Bytes want = {
        0x40, 0, 30,          // channel 0 instrument 30
        0x40, 3, 127,         // channel 0 volume 127
        0x10, 0x80 | 60, 100, // play 60 at volume 100
        0x9f, 0x80 | 38, 127, // percussion 38, then a delay of 1 tick
        1,
        0x8f, 38,             // release 38, then a delay of 199 ticks
        0x81, 0x47,
        0x00, 60,             // release 60
        0x60,                 // score end
    };
    EXPECT_EQ(score, want);
    MusSong bad;
    bad.notes = {{16, 60, 100, 0, 10}};
    EXPECT_THROW(encode_mus(bad), Error);
    bad.notes = {{0, 60, 100, 0, 0}};
    EXPECT_THROW(encode_mus(bad), Error);
}

TEST(WadkitMedia, EndScreen)
{
    TextScreen t(text_attr(15, 1));
    t.box(0, 0, 80, 25, text_attr(14, 1));
    t.center(12, "Thanks", text_attr(15, 4, true));
    t.put(78, 3, "XYZ", text_attr(2, 0)); // clipped at the right edge
    Bytes b = t.bytes();
    ASSERT_EQ(b.size(), 4000u);
    EXPECT_EQ(b[0], 0xc9);
    EXPECT_EQ(b[1], 0x1e);
    EXPECT_EQ(b[2 * 79], 0xbb);
    EXPECT_EQ(b[2 * (24 * 80)], 0xc8);
    EXPECT_EQ(b[2 * (12 * 80 + 37)], 'T');
    EXPECT_EQ(b[2 * (12 * 80 + 37) + 1], 0xcf);
    EXPECT_EQ(t.ch(78, 3), 'X');
    EXPECT_EQ(t.ch(79, 3), 'Y');
    EXPECT_EQ(b[2 * (4 * 80)], 0xba) << "row 4 starts with the frame, not the clipped Z";
}
