// The sound effect and music tables. Things and patches refer to sounds
// and music by these numbers, so the order is fixed.
#pragma once

// Replacement class: one sound of each class per origin.
enum singularity_t
{
    sg_none,
    sg_itemup,
    sg_wpnup,
    sg_oof,
    sg_getpow
};

struct sfxinfo_t
{
    const char *name; // lump name without the "DS" prefix
    singularity_t singularity;
    int priority; // lower is more important
    sfxinfo_t *link; // plays the linked sound's samples with pitch and volume below
    int pitch;
    int volume;
    void *data; // converted samples cached by the device layer
    int usefulness;
    int lumpnum;
    unsigned alen; // byte length of data
};

struct musicinfo_t
{
    const char *name; // lump name without the "d_" prefix
    int lumpnum;
    void *data;
    int handle;
};

enum sfxenum_t
{
    sfx_None, sfx_pistol, sfx_shotgn, sfx_sgcock, sfx_dshtgn, sfx_dbopn, sfx_dbcls, sfx_dbload,
    sfx_plasma, sfx_bfg, sfx_sawup, sfx_sawidl, sfx_sawful, sfx_sawhit, sfx_rlaunc, sfx_rxplod,
    sfx_firsht, sfx_firxpl, sfx_pstart, sfx_pstop, sfx_doropn, sfx_dorcls, sfx_stnmov, sfx_swtchn,
    sfx_swtchx, sfx_plpain, sfx_dmpain, sfx_popain, sfx_vipain, sfx_mnpain, sfx_pepain, sfx_slop,
    sfx_itemup, sfx_wpnup, sfx_oof, sfx_telept, sfx_posit1, sfx_posit2, sfx_posit3, sfx_bgsit1,
    sfx_bgsit2, sfx_sgtsit, sfx_cacsit, sfx_brssit, sfx_cybsit, sfx_spisit, sfx_bspsit, sfx_kntsit,
    sfx_vilsit, sfx_mansit, sfx_pesit, sfx_sklatk, sfx_sgtatk, sfx_skepch, sfx_vilatk, sfx_claw,
    sfx_skeswg, sfx_pldeth, sfx_pdiehi, sfx_podth1, sfx_podth2, sfx_podth3, sfx_bgdth1, sfx_bgdth2,
    sfx_sgtdth, sfx_cacdth, sfx_skldth, sfx_brsdth, sfx_cybdth, sfx_spidth, sfx_bspdth, sfx_vildth,
    sfx_kntdth, sfx_pedth, sfx_skedth, sfx_posact, sfx_bgact, sfx_dmact, sfx_bspact, sfx_bspwlk,
    sfx_vilact, sfx_noway, sfx_barexp, sfx_punch, sfx_hoof, sfx_metal, sfx_chgun, sfx_tink,
    sfx_bdopn, sfx_bdcls, sfx_itmbk, sfx_flame, sfx_flamst, sfx_getpow, sfx_bospit, sfx_boscub,
    sfx_bossit, sfx_bospn, sfx_bosdth, sfx_manatk, sfx_mandth, sfx_sssit, sfx_ssdth, sfx_yarbpn,
    sfx_yarbdt, sfx_skeact, sfx_skesit, sfx_skeatk, sfx_radio,
    NUMSFX
};

enum musicenum_t
{
    mus_None, mus_e1m1, mus_e1m2, mus_e1m3, mus_e1m4, mus_e1m5, mus_e1m6, mus_e1m7,
    mus_e1m8, mus_e1m9, mus_e2m1, mus_e2m2, mus_e2m3, mus_e2m4, mus_e2m5, mus_e2m6,
    mus_e2m7, mus_e2m8, mus_e2m9, mus_e3m1, mus_e3m2, mus_e3m3, mus_e3m4, mus_e3m5,
    mus_e3m6, mus_e3m7, mus_e3m8, mus_e3m9, mus_inter, mus_intro, mus_bunny, mus_victor,
    mus_introa, mus_runnin, mus_stalks, mus_countd, mus_betwee, mus_vorn, mus_the_da, mus_map07,
    mus_map08, mus_in_cit, mus_dead, mus_stlks2, mus_theda2, mus_vorn2, mus_map14, mus_runni2,
    mus_dead2, mus_stlks3, mus_map18, mus_map19, mus_messag, mus_count2, mus_map22, mus_ampie,
    mus_theda3, mus_map25, mus_messg2, mus_map27, mus_tense, mus_map29, mus_openin, mus_evil,
    mus_ultima, mus_read_m, mus_vn2ttl, mus_vn2int,
    NUMMUSIC
};

static_assert(NUMSFX == 109 && NUMMUSIC == 68);

extern sfxinfo_t S_sfx[NUMSFX];
extern musicinfo_t S_music[NUMMUSIC];
