// The SDL2 video layer without a display (SDL's dummy video driver): set-up,
// key translation, input events, mouse capture rules, joystick events.

#include <gtest/gtest.h>

#include "d_main.h"
#include "i_system.h"
#include "i_video.h"
#include "m_misc.h"
#include "m_argv.h"
#include "test_util.h"
#include "v_video.h"
#include "vornstat.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace
{

// Empties the game's event ring and returns the events in the order they were posted. The tail
// chases the head, and the mask wraps it to 0 after MAXEVENTS - 1, which works only while
// MAXEVENTS is a power of two.
std::vector<event_t> DrainEvents()
{
    std::vector<event_t> out;
    for (; eventtail != eventhead; eventtail = (eventtail + 1) & (MAXEVENTS - 1))
        out.push_back(events[eventtail]);
    return out;
}

// Brings up SDL and the window, then clears both event queues so that a test sees just what it
// pushes itself. Settings that affect the renderer, such as page_flip, have to be set before this
// call.
void StartVideo()
{
    // SDL ends a poll at a marker it queues at every pump, so events pushed
    // by a test after a poll would otherwise show up one poll late.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    I_InitGraphics();
    ASSERT_TRUE(I_InGraphicsMode());
    // Opening the window generates events of its own. The pump collects them into SDL's queue
    // first, so that the flush can drop them; the game's ring is then reset as well.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    eventhead = eventtail = 0;
}

// Queues a key event as if it came from the game window; it has no effect until I_StartTic polls.
// Just the key symbol is filled in, so the scan code stays zero.
void PushKey(Uint32 type, SDL_Keycode sym)
{
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(I_GetWindow());
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

void PushButton(Uint32 type, int button)
{
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(I_GetWindow());
    e.button.button = (Uint8)button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Gives relative movement alone; the absolute position stays zero.
void PushMotion(int xrel, int yrel)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(I_GetWindow());
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    SDL_PushEvent(&e);
}

// Simulates a focus change by its event. The real window's focus is untouched, so code under test
// must follow the events to notice it.
void PushFocus(bool gained)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(I_GetWindow());
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

TEST(KeyTranslation, TableOfKeys)
{
    const std::pair<SDL_Keycode, int> table[] = {
        {SDLK_BACKSPACE, 127}, {SDLK_TAB, 9},        {SDLK_RETURN, 13},     {SDLK_ESCAPE, 27},
        {SDLK_MINUS, 45},      {SDLK_EQUALS, 61},    {SDLK_DELETE, 200},    {SDLK_CAPSLOCK, 186},
        {SDLK_F1, 187},        {SDLK_F2, 188},       {SDLK_F3, 189},        {SDLK_F4, 190},
        {SDLK_F5, 191},        {SDLK_F6, 192},       {SDLK_F7, 193},        {SDLK_F8, 194},
        {SDLK_F9, 195},        {SDLK_F10, 196},      {SDLK_F11, 215},       {SDLK_F12, 216},
        {SDLK_PRINTSCREEN, 254}, {SDLK_PAUSE, 255},  {SDLK_INSERT, 210},    {SDLK_HOME, 199},
        {SDLK_PAGEUP, 201},    {SDLK_END, 207},      {SDLK_PAGEDOWN, 209},  {SDLK_RIGHT, 174},
        {SDLK_LEFT, 172},      {SDLK_DOWN, 175},     {SDLK_UP, 173},        {SDLK_KP_DIVIDE, 303},
        {SDLK_KP_MULTIPLY, 298}, {SDLK_KP_MINUS, 301}, {SDLK_KP_PLUS, 299}, {SDLK_KP_ENTER, 269},
        {SDLK_KP_1, 305},      {SDLK_KP_5, 309},     {SDLK_KP_9, 313},      {SDLK_KP_0, 304},
        {SDLK_KP_PERIOD, 302}, {SDLK_LCTRL, 157},    {SDLK_RCTRL, 157},     {SDLK_LSHIFT, 182},
        {SDLK_RSHIFT, 182},    {SDLK_LALT, 184},     {SDLK_RALT, 184},      {SDLK_LGUI, 184},
        {SDLK_RGUI, 184},      {SDLK_a, 'a'},        {SDLK_z, 'z'},         {SDLK_0, '0'},
        {SDLK_SPACE, ' '},     {SDLK_SLASH, '/'},
    };
    for (auto [sym, code] : table)
        EXPECT_EQ(I_TranslateKey(sym), code) << SDL_GetKeyName(sym);
    // The keypad digits map to 256 plus their ASCII code: 1 gives 256 + 49 = 305 and 9 gives 313.
    // In SDL's numbering 0 comes after 9, so it is not in this range and is checked in the table.
    for (int k = SDLK_KP_1; k <= SDLK_KP_9; k++)
        EXPECT_EQ(I_TranslateKey(k), 256 + '1' + (k - SDLK_KP_1));
    // Keys with symbols of 256 and up pass through unchanged (and are never posted).
    EXPECT_EQ(I_TranslateKey(SDLK_NUMLOCKCLEAR), SDLK_NUMLOCKCLEAR);
    EXPECT_EQ(I_TranslateKey(SDLK_SCROLLLOCK), SDLK_SCROLLLOCK);
    EXPECT_EQ(I_ScanCode2VornCode(77), 77);
    EXPECT_EQ(I_VornCode2ScanCode(77), 77);
}

TEST(VideoSetup, DesktopFullScreenWithAspectCorrection)
{
    StartVideo();
    SDL_Window *w = I_GetWindow();
    ASSERT_NE(w, nullptr);
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of plain SDL_WINDOW_FULLSCREEN, so the whole
    // mask is compared; a nonzero test would also accept exclusive full screen.
    EXPECT_TRUE((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Tavlin 3.02");
    int mw, mh, lw, lh;
    SDL_GetWindowMinimumSize(w, &mw, &mh);
    EXPECT_EQ(mw, 320);
    EXPECT_EQ(mh, 240);
    // Aspect correction stretches 200 lines by 6/5 to 240.
    SDL_RenderGetLogicalSize(I_GetRenderer(), &lw, &lh);
    EXPECT_EQ(lw, 320);
    EXPECT_EQ(lh, 240);
    EXPECT_EQ(fullscreen, 1);
    for (int i = 0; i < 5; i++)
        EXPECT_NE(screens[i], nullptr) << i;

    // Without aspect correction: 320 x 200; -aspect forces it back on.
    correct_aspect_ratio = 0;
    // Calling the mode set-up again applies the changed setting to the window that is already
    // open.
    I_InitGraphicsMode();
    SDL_GetWindowMinimumSize(w, &mw, &mh);
    SDL_RenderGetLogicalSize(I_GetRenderer(), &lw, &lh);
    EXPECT_EQ(mh, 200);
    EXPECT_EQ(lh, 200);
    EXPECT_EQ(I_GetWindow(), w) << "the window is kept";

    char prog[] = "tavlin", opt[] = "-aspect";
    char *argv[] = {prog, opt, nullptr};
    myargc = 2;
    myargv = argv;
    I_InitGraphicsMode();
    SDL_RenderGetLogicalSize(I_GetRenderer(), &lw, &lh);
    EXPECT_EQ(lh, 240);
    // The global argument pointer refers to local arrays, so it is cleared before they go out of
    // scope.
    myargc = 0;
    myargv = nullptr;
}

TEST(VideoSetup, NoPageFlipMeansSoftwareRendererAndNoVsync)
{
    // Both settings are made before the renderer exists. Vsync starts at 1 so that the final check
    // proves it was switched off by the set-up.
    page_flip = 0;
    use_vsync = 1;
    StartVideo();
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(I_GetRenderer(), &info), 0);
    EXPECT_TRUE(info.flags & SDL_RENDERER_SOFTWARE) << info.name;
    EXPECT_EQ(use_vsync, 0);
}

TEST(VideoSetup, GrabOptionsOverrideTheSetting)
{
    char prog[] = "tavlin", g[] = "-grabmouse", ng[] = "-nograbmouse";
    struct Case
    {
        std::vector<char *> args;
        int setting, want;
    };
    // Each row gives a setting opposite to what its option asks for, so the option must have
    // changed it; the last row has no option and keeps the setting.
    Case cases[] = {
        {{prog, ng}, 1, 0},
        {{prog, g}, 0, 1},
        {{prog, ng, g}, 0, 1}, // -grabmouse wins when both are given
        {{prog}, 0, 0},
    };
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    for (Case &c : cases)
    {
        myargc = (int)c.args.size();
        myargv = c.args.data();
        grabmouse = c.setting;
        // The set-up writes the result back into grabmouse, which is why the setting is assigned
        // anew for each case.
        I_InitGraphicsMode();
        EXPECT_EQ(grabmouse, c.want);
    }
    myargc = 0;
    myargv = nullptr;
}

TEST(VideoEvents, KeysArePostedOnlyBelow256)
{
    StartVideo();
    // Six keys go in and four events come out: keypad 1 translates to 305 and Num Lock keeps its
    // large SDL symbol, both beyond 255.
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_KP_1); // keypad: no event
    PushKey(SDL_KEYDOWN, SDLK_NUMLOCKCLEAR);
    PushKey(SDL_KEYDOWN, SDLK_F1);
    PushKey(SDL_KEYUP, SDLK_a);
    PushKey(SDL_KEYDOWN, SDLK_RSHIFT);
    I_StartTic();
    auto ev = DrainEvents();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].type, ev_keydown);
    EXPECT_EQ(ev[0].data1, 'a');
    EXPECT_EQ(ev[1].type, ev_keydown);
    EXPECT_EQ(ev[1].data1, 187);
    EXPECT_EQ(ev[2].type, ev_keyup);
    EXPECT_EQ(ev[2].data1, 'a');
    EXPECT_EQ(ev[3].data1, 182);
}

TEST(VideoEvents, MouseButtonsAndMotion)
{
    StartVideo();
    // Button changes arrive as ev_keydown and ev_keyup with the mask of held buttons in data1, not
    // a key code. Left is 1 and right is 2, so pressing right while left is held gives 3.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    PushMotion(5, 7);
    PushMotion(-2, 1);
    I_StartTic();
    auto ev = DrainEvents();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, ev_keydown);
    EXPECT_EQ(ev[0].data1, 1);
    EXPECT_EQ(ev[1].type, ev_keydown);
    EXPECT_EQ(ev[1].data1, 3);
    // The motions of one poll are summed into a single mouse event that follows the button events:
    // 5 - 2 = 3 across, and -(7 + 1) = -8 with the vertical axis reversed.
    EXPECT_EQ(ev[2].type, ev_mouse);
    EXPECT_EQ(ev[2].data1, 3);
    EXPECT_EQ(ev[2].data2, 3);  // 5 - 2
    EXPECT_EQ(ev[2].data3, -8); // screen-down is negative

    // Middle and other buttons; releases post the remaining mask.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1); // "any other" shares bit 2 with the right button
    I_StartTic();
    ev = DrainEvents();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].data1, 7);
    EXPECT_EQ(ev[1].type, ev_keyup);
    EXPECT_EQ(ev[1].data1, 6);
    EXPECT_EQ(ev[2].data1, 4);
    // A button change alone is enough for a mouse event, here with no movement.
    EXPECT_EQ(ev[3].type, ev_mouse);
    EXPECT_EQ(ev[3].data1, 4);
    EXPECT_EQ(ev[3].data2, 0);
    EXPECT_EQ(ev[3].data3, 0);

    // Nothing from the mouse: no mouse event.
    I_StartTic();
    // The middle button is still held from before, yet a held button does not by itself produce an
    // event.
    EXPECT_TRUE(DrainEvents().empty());

    // The mouse switched off: its events are ignored.
    use_mouse = 0;
    PushMotion(1, 1);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    I_StartTic();
    EXPECT_TRUE(DrainEvents().empty());
}

TEST(VideoEvents, UnfocusedWindowIgnoresTheMouseNotTheKeys)
{
    StartVideo();
    // Events are handled in queue order, so the focus loss already applies to the mouse events
    // pushed after it and polled in the same call.
    PushFocus(false);
    PushMotion(4, 4);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushKey(SDL_KEYDOWN, SDLK_b);
    I_StartTic();
    auto ev = DrainEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].data1, 'b');

    PushFocus(true);
    PushMotion(4, 4);
    I_StartTic();
    ev = DrainEvents();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].type, ev_mouse);
    // The value is 4 and not 8: movement made while unfocused is discarded, not saved up for
    // later.
    EXPECT_EQ(ev[0].data2, 4);
}

TEST(VideoEventsDeathTest, QuitRequestExitsWithZero)
{
    // Runs in a child process, because the quit event is expected to end the program inside
    // I_StartTic. Should that call return, exit code 3 makes the test fail.
    EXPECT_EXIT(
        {
            StartVideo();
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            I_StartTic();
            fprintf(stderr, "still running\n");
            exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MouseCapture, RulesTable)
{
    StartVideo();
    // One state of the window and the game, with the expected answer in want.
    struct Case
    {
        bool focused;
        int full, grab;
        bool menu;
        int pause;
        gamestate_t state;
        bool demo;
        bool want;
    };
    // The first row sets every other condition against capture, to show that full view overrides
    // them. The third row is the windowed case that captures, and each row after it changes
    // exactly one of its inputs, so a failure points to a single condition.
    const Case cases[] = {
        {true, 1, 0, true, 1, GS_FINALE, true, true},     // full view: always, with focus
        {false, 1, 1, false, 0, GS_LEVEL, false, false},  // never without focus
        {true, 0, 1, false, 0, GS_LEVEL, false, true},    // playing a level
        {true, 0, 0, false, 0, GS_LEVEL, false, false},   // grabmouse off
        {true, 0, 1, true, 0, GS_LEVEL, false, false},    // menu open
        {true, 0, 1, false, 1, GS_LEVEL, false, false},   // paused
        {true, 0, 1, false, 0, GS_INTERMISSION, false, false},
        {true, 0, 1, false, 0, GS_LEVEL, true, false},    // demo playing
    };
    for (const Case &c : cases)
    {
        // Focus travels through the event queue and needs a poll before the rule is asked; the
        // other inputs are plain globals that take effect at once.
        PushFocus(c.focused);
        I_StartTic();
        fullscreen = c.full;
        grabmouse = c.grab;
        menuactive = c.menu;
        paused = c.pause;
        gamestate = c.state;
        demoplayback = c.demo;
        EXPECT_EQ(I_MouseShouldBeGrabbed(), c.want)
            << c.focused << c.full << c.grab << c.menu << c.pause << c.state << c.demo;
        // The capture follows the rule at the next presented frame.
        I_FinishUpdate();
        // I_MouseShouldBeGrabbed gives the wish and I_MouseGrabbed the actual state, which catches
        // up in I_FinishUpdate.
        EXPECT_EQ(I_MouseGrabbed(), c.want);
    }
    paused = 0;
}

TEST(VideoFrame, ReadScreenAndTheDeveloperBar)
{
    StartVideo();
    // 251 does not divide the row width, so rows start with different values (row 1 with 320 % 251
    // = 69) and a copy with shifted rows would be noticed.
    for (int i = 0; i < SCREENWIDTH * SCREENHEIGHT; i++)
        screens[0][i] = (byte)(i % 251);
    std::vector<byte> copy(SCREENWIDTH * SCREENHEIGHT);
    I_ReadScreen(copy.data());
    EXPECT_EQ(memcmp(copy.data(), screens[0], copy.size()), 0);

    // -noblit: nothing is presented, so the bar is not drawn either.
    byte *bottom = screens[0] + (SCREENHEIGHT - 1) * SCREENWIDTH;
    // 7 is neither of the bar's two values, so an untouched pixel can be recognised.
    memset(bottom, 7, SCREENWIDTH);
    devparm = 1;
    noblit = true;
    I_FinishUpdate();
    for (int x = 0; x < SCREENWIDTH; x++)
        ASSERT_EQ(bottom[x], 7);

    // The bar: of the 20 even pixels, the first n (tics since the previous
    // frame, at most 20) are 255 and the rest 0; odd pixels are untouched.
    noblit = false;
    // Static, so that the lambda can read it without a capture.
    static int now;
    I_GetTime = [] { return now; };
    // Each pair is the current tic and the expected bar length. The first counts from tic 0, the
    // second is 6 - 5 = 1, the third is 40 - 6 = 34 cut to 20, and the repeated tic gives 0. The
    // order matters, as each frame is measured from the one before.
    for (auto [t, n] : {std::pair{5, 5}, {6, 1}, {40, 20}, {40, 0}})
    {
        now = t;
        I_FinishUpdate();
        for (int i = 0; i < 20; i++)
        {
            EXPECT_EQ(bottom[2 * i], i < n ? 255 : 0) << "tic " << t << " pixel " << i;
            EXPECT_EQ(bottom[2 * i + 1], 7);
        }
        // The bar's 20 positions are two pixels apart and end at 38, so the row is unchanged from
        // 40 on.
        for (int x = 40; x < SCREENWIDTH; x++)
            ASSERT_EQ(bottom[x], 7);
    }
    devparm = 0;
}

TEST(VideoJoystick, VirtualStickPostsOneEventPerFrame)
{
    // Without a display nothing has keyboard focus; SDL would drop the
    // stick's input as background input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    StartVideo();
    // A software joystick with two axes, five buttons and no hat stands in for a device.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 5, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick *joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    // The layer is pointed at the virtual stick by hand, since the stick was attached after the
    // video start.
    i_SDLJoystickNum = index;
    joystickpresent = true;
    // The sensitivity is a threshold that has to be exceeded: 1000 still counts as centred and
    // 1001 gives a direction of 1.
    joystickSens_x = 1000;
    joystickSens_y = 1000;

    // Switched off: nothing.
    use_joystick = 0;
    I_StartFrame();
    EXPECT_TRUE(DrainEvents().empty());

    use_joystick = 1;
    struct Case
    {
        int ax, ay, buttons, dx, dy;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},           {-1001, 1001, 0x1, -1, 1}, {1000, -1000, 0x2, 0, 0},
        {32767, -32768, 0xf, 1, -1}, {-1000, 1000, 0x8, 0, 0},
    };
    for (const Case &c : cases)
    {
        // SDL holds values set on a virtual stick until its next joystick update, so they become
        // visible through I_StartFrame.
        SDL_JoystickSetVirtualAxis(joy, 0, (Sint16)c.ax);
        SDL_JoystickSetVirtualAxis(joy, 1, (Sint16)c.ay);
        for (int b = 0; b < 5; b++)
            SDL_JoystickSetVirtualButton(joy, b, (c.buttons >> b) & 1 ? SDL_PRESSED : SDL_RELEASED);
        // Overrides the release that the loop just gave button 4. If it were reported, data1 would
        // contain an extra 16.
        SDL_JoystickSetVirtualButton(joy, 4, SDL_PRESSED); // a fifth button is not reported
        I_StartFrame();
        auto ev = DrainEvents();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].type, ev_joystick);
        EXPECT_EQ(ev[0].data1, c.buttons);
        EXPECT_EQ(ev[0].data2, c.dx);
        EXPECT_EQ(ev[0].data3, c.dy);
    }
    // Even when nothing changed.
    I_StartFrame();
    // Unlike the mouse, the joystick posts its full state each frame, so an unchanged stick still
    // yields one event.
    EXPECT_EQ(DrainEvents().size(), 1u);
}

TEST(VideoShutdown, LeavesGraphicsModeAndClosesTheWindow)
{
    StartVideo();
    I_ShutdownGraphics();
    EXPECT_FALSE(I_InGraphicsMode());
    EXPECT_EQ(I_GetWindow(), nullptr);
    I_FinishUpdate(); // nothing to present: must not touch the closed window
    // The temporary vector lives until the end of the statement, so the pointer is valid during
    // the call. Setting a palette must also work with the window closed.
    I_SetPalette(std::vector<byte>(768).data());
}

} // namespace
