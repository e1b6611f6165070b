// The front end's parts that need no window: command line, window settings,
// SDL events into the input system, text layout, interface geometry,
// post-processing blending, OBJ meshes and the SDL sound output.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/font_atlas.hpp"
#include "app/obj_meshes.hpp"
#include "app/post_settings.hpp"
#include "app/sdl_audio.hpp"
#include "app/sdl_input.hpp"
#include "app/text_layout.hpp"
#include "app/ui_builder.hpp"
#include "app/window_settings.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/post_effects.hpp"
#include "engine/render/post_process_layer.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/volume.hpp"
#include "engine/save/atomic_file.hpp"
#include "engine/save/test_temp_dir.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "engine/util/text.hpp"

namespace frontend {
namespace {

using engine::Key;

// ---- command line ----

TEST(AppOptionsTest, ParsesEveryOptionAndRefusesBadOnes) {
    struct Case {
        std::vector<const char*> args;
        // Only a fragment is compared, so the rest of a message can be reworded without touching
        // the table.
        const char* error;  // fragment, or null for a good line
    };
    // The bad lines fail at different stages. "3x" leaves text behind the number, "640" has no x
    // and so no height, "100x100" parses but is below the minimum, and a trailing "--scene" has no
    // argument left to take. The pair --headless and --screenshot is valid option by option and is
    // caught only after the loop.
    const Case cases[] = {
        {{"--frames", "10", "--seconds", "2.5", "--data-dir", "/d", "--content", "/c"}, nullptr},
        {{"--screenshot", "out.png", "--frames", "3", "--size", "640x360"}, nullptr},
        {{"--headless", "--frames", "1"}, nullptr},
        {{"--frames", "-1"}, "--frames takes a whole number"},
        {{"--frames", "3x"}, "--frames takes a whole number"},
        {{"--seconds", "abc"}, "--seconds takes"},
        {{"--size", "640"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "100x100"}, "--size takes WIDTHxHEIGHT"},
        {{"--scene", "DriveTest", "--frames", "3"}, nullptr},
        {{"--scene"}, "--scene needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window"},
        {{"--window-mode"}, "unknown option --window-mode"},
    };
    for (const Case& c : cases) {
        // The parser starts at index 1, so a program name has to stand in front of the case's
        // arguments or the first option would be skipped.
        std::vector<const char*> argv{"garage"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const AppOptions o = ParseAppOptions(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(std::string(c.args.front()));
        if (c.error) {
            EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
        } else {
            EXPECT_EQ(o.error, "");
        }
    }
    const char* argv[] = {"garage", "--frames", "10", "--seconds", "2.5", "--size", "640x360", "--screenshot", "a.png"};
    // The 9 is the number of entries in argv, program name included. The array has no null at its
    // end, so a larger count would read past it.
    const AppOptions o = ParseAppOptions(9, argv);
    EXPECT_FALSE(o.headless) << "a window is the default";
    // Comparing the optional itself with 10 makes a missing value a plain test failure. The checks
    // below that dereference an optional rely on the parse having succeeded.
    EXPECT_EQ(o.frames, 10);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(*o.size, glm::ivec2(640, 360));
    EXPECT_EQ(o.screenshot->string(), "a.png");
    EXPECT_TRUE(o.Bounded());
}

// ---- window.json ----

TEST(WindowSettingsTest, MissingOrMalformedFilesGiveDefaultsWithAWarning) {
    struct Case {
        const char* text;  // null: no file
        const char* warning;
    };
    // "[1, 2]" is valid JSON but not an object, and it is expected to be reported in the same way
    // as text that breaks off in the middle.
    const Case cases[] = {
        {nullptr, "not found"},
        {"{\"width\": 1600,", "malformed"},
        {"[1, 2]", "malformed"},
    };
    for (const Case& c : cases) {
        // Each case gets its own directory, so the case without a file cannot find one left by
        // another case.
        engine::testing::TestTempDir dir;
        if (c.text) {
            ASSERT_TRUE(engine::WriteFileAtomic(WindowSettings::File(dir.Path()), c.text));
        }
        // The capture has to exist before Load runs, because the warning is logged during the
        // load.
        engine::LogCapture cap;
        EXPECT_EQ(WindowSettings::Load(dir.Path()), WindowSettings{}) << (c.text ? c.text : "(missing)");
        EXPECT_TRUE(cap.ContainsWarning(c.warning)) << (c.text ? c.text : "(missing)");
    }
}

TEST(WindowSettingsTest, SavedSettingsReadBackAndSizesAreKeptInRange) {
    engine::testing::TestTempDir dir;
    WindowSettings s;
    s.width = 1920;
    s.height = 1080;
    s.fullscreen = true;
    s.vsync = false;
    ASSERT_TRUE(s.Save(dir.Path()));
    // A finished save must not leave its temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(WindowSettings::File(dir.Path()).string() + ".tmp"));
    EXPECT_EQ(WindowSettings::Load(dir.Path()), s);

    // Written directly rather than through Save, so that values outside the range really are in
    // the file: 20 lies below the minimum and 99999 above the maximum. Each is expected to move to
    // the nearer limit, not back to its default.
    ASSERT_TRUE(engine::WriteFileAtomic(WindowSettings::File(dir.Path()), R"({"width": 20, "height": 99999, "vsync": false})"));
    engine::LogCapture cap;
    const WindowSettings clamped = WindowSettings::Load(dir.Path());
    EXPECT_EQ(clamped.width, WindowSettings::kMinSize);
    EXPECT_EQ(clamped.height, WindowSettings::kMaxSize);
    EXPECT_FALSE(clamped.vsync) << "the members that are fine still load";
    EXPECT_TRUE(cap.ContainsWarning("width 20 is out of range"));
}

// ---- SDL events into the input system ----

class Recorder : public engine::Component {
public:
    // Calls are kept in order and with repeats, so one comparison shows both a wrong sequence and
    // a notification sent twice.
    std::vector<std::string> calls;
    void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
};

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() {
        // A 400x300 window drawn at twice the pixels (a high-density screen).
        input.SetGeometry({400, 300}, {800, 600});
    }
    // Handle returns false for a request to close, so this helper suits the events that keep the
    // window open. The quit event is given to Handle directly.
    void Feed(const SDL_Event& e) { EXPECT_TRUE(input.Handle(e, world)); }
    void Frame() { world.RunFrames(1); }
    // Inside the fixture the plain name Key finds this function, so the type is written
    // engine::Key. Key::E still works, because the lookup of a name before :: ignores functions.
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        return e;
    }
    static SDL_Event Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    // Members are initialised in the order they are declared, so hw has to stand before the
    // reference that is taken from it.
    engine::testing::HeadlessWorld hw;
    engine::World& world = hw.GetWorld();
    SdlInput input;
};

TEST_F(SdlInputTest, KeysMapByLayoutThenByPosition) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        std::optional<engine::Key> key;
    };
    // The keycode decides when it names a known key: SDLK_a at the position of Q gives A. The
    // Cyrillic codes 0x0443 and 0x0439 name none, so the scancode decides and gives E and Alpha1.
    // Keypad Enter is folded into Return, and a key without an engine counterpart gives no value.
    const Case cases[] = {
        {SDLK_e, SDL_SCANCODE_E, Key::E},
        {SDLK_0, SDL_SCANCODE_0, Key::Alpha0},
        {SDLK_9, SDL_SCANCODE_9, Key::Alpha9},
        {SDLK_F12, SDL_SCANCODE_F12, Key::F12},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, Key::RightShift},
        // A French layout: the key where Q sits on a US board types A.
        {SDLK_a, SDL_SCANCODE_Q, Key::A},
        // A Russian layout: the letter key still reaches the game by its position.
        {0x0443, SDL_SCANCODE_E, Key::E},
        {0x0439, SDL_SCANCODE_1, Key::Alpha1},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromSdl(c.sym, c.scancode), c.key) << c.sym;
}

TEST_F(SdlInputTest, MousePositionsArePixelsFromTheBottomLeft) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 0;
    move.motion.y = 0;
    move.motion.xrel = 3;
    move.motion.yrel = 2;
    Feed(move);
    Frame();
    // The scale is 800 / 400 = 2 and y is turned over within 600 rows, so window row 0 becomes 600
    // - 1 - 0 = 599. The delta (3, 2) is doubled as well and its y changes sign, which gives (6,
    // -4).
    EXPECT_EQ(world.Input().MousePosition(), glm::vec2(0.f, 599.f)) << "the window's top-left is the top pixel row";
    EXPECT_EQ(world.Input().MouseDelta(), glm::vec2(6.f, -4.f)) << "down the window is down the screen";

    move.motion.x = 399;
    move.motion.y = 299;
    Feed(move);
    Frame();
    // 399 * 2 = 798 across, and 600 - 1 - 299 * 2 = 1 up. The last window unit covers two pixel
    // rows, which is why the result is 1 and not 0.
    EXPECT_EQ(world.Input().MousePosition(), glm::vec2(798.f, 1.f));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    // A flipped wheel reports the opposite direction, so y = 1 has to reach the world as -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Feed(wheel);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    Feed(right);
    Frame();
    EXPECT_EQ(world.Input().MouseScrollDelta(), glm::vec2(0.f, -1.f));
    EXPECT_TRUE(world.Input().GetMouseButtonDown(1)) << "SDL's button 3 is the engine's right button";

    // Mouse copies SDL makes of touches are not fed twice.
    SDL_Event fake = right;
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.button = SDL_BUTTON_LEFT;
    // SDL marks mouse events it makes from touches with this id. The finger events already carry
    // the same press, so without the filter one tap would count both as a touch and as a left
    // click.
    fake.button.which = SDL_TOUCH_MOUSEID;
    Feed(fake);
    Frame();
    EXPECT_FALSE(world.Input().GetMouseButton(0));
}

TEST_F(SdlInputTest, LosingFocusReleasesEverythingHeld) {
    auto* rec = world.CreateObject("rec")->AddComponent<Recorder>();
    Feed(Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W));
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    Feed(press);
    Frame();
    // Asserted rather than expected, since the release checks below would prove nothing if the key
    // and button had never been down.
    ASSERT_TRUE(world.Input().GetKey(Key::W));
    ASSERT_TRUE(world.Input().GetMouseButton(0));

    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    EXPECT_FALSE(world.Input().GetKey(Key::W)) << "a key let go while another window had focus would stick";
    EXPECT_TRUE(world.Input().GetKeyUp(Key::W));
    EXPECT_FALSE(world.Input().GetMouseButton(0));
    // The real key-up arrives later and changes nothing.
    Feed(Key(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W));
    Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    // Minimised and restored are each sent twice on purpose. The list at the end holds one pause
    // and one resume, so a repeated window event must not notify the components again.
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));
}

TEST_F(SdlInputTest, HeldEditingKeysRepeatOnlyWhileTyping) {
    SDL_Event down = Key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    Feed(down);
    Frame();
    ASSERT_TRUE(world.Input().GetKeyDown(Key::Backspace));
    Feed(repeat);
    Frame();
    EXPECT_FALSE(world.Input().GetKeyDown(Key::Backspace)) << "outside a text field a held key is one press";

    // Set by hand here. In the running program Frontend::ApplyTextInput does it on every pump,
    // according to whether an editable field has the focus.
    input.SetTextEntry(true);
    Feed(repeat);
    Frame();
    // One repeat is spread over two frames: the key goes up in the first and down again in the
    // second. Without the release between them the key would simply stay held and GetKeyDown would
    // not report a new press.
    EXPECT_TRUE(world.Input().GetKeyUp(Key::Backspace));
    Frame();
    EXPECT_TRUE(world.Input().GetKeyDown(Key::Backspace)) << "each repeat deletes one more character";
    Feed(Key(SDL_KEYUP, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    Frame();
    EXPECT_FALSE(world.Input().GetKey(Key::Backspace));

    // Text entry is still on here, so this shows that the repeat rule covers editing keys such as
    // Backspace but not letters.
    SDL_Event letter = Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    Feed(letter);
    Frame();
    letter.key.repeat = 1;
    Feed(letter);
    Frame();
    EXPECT_FALSE(world.Input().GetKeyDown(Key::A)) << "letters repeat as text, not as key presses";
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithSmallIds) {
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    // Finger positions are fractions of the window, so 0.25 across is 0.25 * 800 = 200 pixels, and
    // 0 from the top is pixel row 599. SDL's ids 9001 and 42 are arbitrary and are replaced by 0
    // and 1 in the order the fingers came down.
    Feed(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.f));
    Feed(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(world.Input().TouchCount(), 2);
    EXPECT_EQ(world.Input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(world.Input().GetTouch(0).position, glm::vec2(200.f, 599.f));
    EXPECT_EQ(world.Input().GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(world.Input().GetTouch(1).fingerId, 1);

    Feed(finger(SDL_FINGERUP, 9001, 0.25f, 0.f));
    Frame();
    EXPECT_EQ(world.Input().GetTouch(0).phase, engine::TouchPhase::Ended);
    // The lifted finger is still listed for the frame in which it ended. This further frame lets
    // it drop out, so that its id is free before the next finger lands.
    Frame();
    Feed(finger(SDL_FINGERDOWN, 7, 0.1f, 0.9f));
    Frame();
    ASSERT_EQ(world.Input().TouchCount(), 2);
    // The index is a place in the list and not the finger's id: the finger still held has id 1 and
    // now comes first, while the new one has id 0 and comes second.
    EXPECT_EQ(world.Input().GetTouch(1).fingerId, 0) << "a lifted finger's id is given out again";
}

TEST_F(SdlInputTest, ResizingTellsTheScreenSizeAndClosingQuits) {
    SDL_Event resize = Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    resize.window.data1 = 1024;
    resize.window.data2 = 640;
    Feed(resize);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so the copy is limited to that size. The letter
    // takes two bytes in UTF-8 and has to come out whole.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ж");
    Feed(text);
    Frame();
    // The size in the event is passed on as it is, without the factor of 2. In the running program
    // PumpEvents ends with SyncScreenSize, which sets the drawable size wherever the two differ.
    EXPECT_EQ(world.Input().ScreenSize(), glm::ivec2(1024, 640));
    EXPECT_EQ(world.Input().InputString(), "ж");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.Handle(quit, world));
}

// ---- text ----

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::FromFile(DefaultFontDir() / "DejaVuSans.ttf");
        // A skip in SetUp also keeps the test body from running, so the tests can use font without
        // checking it.
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    }
    TextLayout Lay(std::string_view text, engine::UiRect rect, TextStyle style = {}) {
        // The text becomes UTF-32 first, so one element is one code point and a Cyrillic letter is
        // not split into two. No fallback font is given, so the glyphs have to come from DejaVu
        // Sans itself.
        return LayoutText(atlas, *font, nullptr, engine::ToUtf32(text), rect, style);
    }
    std::unique_ptr<Font> font;
    FontAtlas atlas{512};
};

TEST_F(TextLayoutTest, CyrillicAndLatinGetRealGlyphs) {
    for (char32_t c : std::u32string(U"Гараж ЁЖЩЫэюя Garage")) EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
    TextStyle big;
    big.fontSize = 32.f;
    const TextLayout l = Lay("Гараж", {0, 0, 400, 50}, big);
    ASSERT_EQ(l.quads.size(), 5u);
    int inked = 0;
    // Counts texels with more than half coverage. The atlas starts out all zero, so any such texel
    // comes from a rasterised glyph and not merely from a reserved place.
    for (std::uint8_t px : atlas.Pixels()) inked += px > 128;
    EXPECT_GT(inked, 100) << "the glyphs were rasterised into the atlas";
    for (std::size_t i = 1; i < l.quads.size(); ++i) EXPECT_GT(l.quads[i].min.x, l.quads[i - 1].min.x);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndAlignsEachLine) {
    TextStyle style;
    style.fontSize = 20.f;
    TextStyle oneLine = style;
    oneLine.wrap = false;
    const float wordWidth = MeasureText(*font, nullptr, U"spanner", oneLine, 0.f).x;
    // Room for one word per line.
    const engine::UiRect rect{10.f, 0.f, wordWidth * 1.5f, 200.f};
    const TextLayout left = Lay("spanner spanner\nwrench", rect, style);
    EXPECT_EQ(left.lineCount, 3);
    ASSERT_EQ(left.lines.size(), 3u);
    EXPECT_FLOAT_EQ(left.lines[0].x, 10.f);
    EXPECT_NEAR(left.lines[0].z - left.lines[1].z, left.lineHeight, 1e-3f);
    EXPECT_NEAR(left.lines[0].z, 200.f - left.ascent, 1e-3f) << "the first baseline hangs from the top";

    style.alignX = 0.5f;
    style.alignFromTop = 1.f;
    const TextLayout centred = Lay("spanner spanner\nwrench", rect, style);
    // Going by these checks, x and y of a line are its left and right ends and z is its baseline.
    // Half of x + y is thus the middle of the line, compared with the middle of the rect.
    for (const glm::vec3& line : centred.lines)
        EXPECT_NEAR((line.x + line.y) * 0.5f, rect.Center().x, 0.5f) << "each line is centred on its own";
    // lineHeight - ascent is the part of a line below its baseline. Taking it from the last
    // baseline gives the lower edge of the block, which has to be the rect's bottom at 0.
    EXPECT_NEAR(centred.lines.back().z - (centred.lineHeight - centred.ascent), 0.f, 1e-3f)
        << "the block sits on the bottom";

    style.wrap = false;
    EXPECT_EQ(Lay("spanner spanner", rect, style).lineCount, 1);
    // The text has no space to break at and is far wider than a rect the width of "spanner", so
    // the only way to fit it is to split the word.
    const TextLayout longWord = Lay("wheelnutwheelnutwheelnut", {0, 0, wordWidth, 100}, TextStyle{20.f});
    EXPECT_GT(longWord.lineCount, 1) << "a word wider than the rect is broken inside";
}

TEST_F(TextLayoutTest, CaretsFollowThePen) {
    const TextLayout l = Lay("ab", {0, 0, 300, 40});
    // There is one caret position in front of each character and one after the last, so two
    // characters give three.
    ASSERT_EQ(l.carets.size(), 3u);
    EXPECT_FLOAT_EQ(l.carets[0].x, 0.f);
    EXPECT_GT(l.carets[1].x, l.carets[0].x);
    EXPECT_GT(l.carets[2].x, l.carets[1].x);
    EXPECT_FLOAT_EQ(l.carets[2].y, l.carets[0].y);
}

// ---- interface geometry ----

class UiBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUiComponents();
        world.Input().SetScreenSize({800, 600});
        world.RunFrames(1);
        canvas = world.CreateObject("Canvas")->AddComponent<engine::Canvas>();
    }
    engine::RectTransform* Rect(const char* name, glm::vec2 centre, glm::vec2 size, engine::Transform* parent = nullptr) {
        auto* rt = world.CreateObject(name)->ReplaceTransform<engine::RectTransform>();
        // The false keeps the local values instead of the world position. The position and size
        // are set after the parent, because they are measured against the parent's rect.
        rt->SetParent(parent ? parent : &canvas->GetTransform(), false);
        rt->SetAnchoredPosition(centre);
        rt->SetSizeDelta(size);
        return rt;
    }
    engine::Image* Box(const char* name, glm::vec2 centre, glm::vec2 size, glm::vec4 color,
                       engine::Transform* parent = nullptr) {
        auto* img = Rect(name, centre, size, parent)->GetGameObject().AddComponent<engine::Image>();
        img->color = color;
        return img;
    }
    std::vector<UiCanvasBatch> Build() {
        // A frame runs first so that newly added components and changed rects have settled before
        // the geometry is read.
        world.RunFrames(1);
        return builder.Build(world, {800, 600}, 0.0);
    }
    engine::testing::HeadlessWorld hw;
    engine::World& world = hw.GetWorld();
    engine::Canvas* canvas = nullptr;
    FontAtlas atlas{256};
    FontLibrary fonts;
    // The texture lookup is replaced by a function that answers every name with id 7 and 16x16
    // pixels, so these tests need no GL context. atlas and fonts are declared earlier because this
    // initialiser uses them.
    UiBuilder builder{atlas, fonts, [](const std::string&, bool) { return UiBuilder::TextureInfo{7, {16, 16}}; }, 1};
};

TEST_F(UiBuilderTest, LaterSiblingsDrawOnTopAndRectsAreScreenPixels) {
    Box("back", {0, 0}, {200, 100}, {1, 0, 0, 1});
    Box("front", {0, 0}, {100, 50}, {0, 1, 0, 1});
    const auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    // Each plain image is one quad of four vertices, so the front box starts at index 4.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1)) << "the earlier sibling is drawn first";
    EXPECT_EQ(v[4].color, glm::vec4(0, 1, 0, 1));
    // The centre of the screen is (400, 300). A 200x100 box around it runs from 300 to 500 across
    // and from 250 to 350 up, and vertices 0 and 2 are opposite corners.
    EXPECT_EQ(glm::vec2(v[0].position), glm::vec2(300.f, 250.f)) << "bottom-left corner, centred on 800x600";
    EXPECT_EQ(glm::vec2(v[2].position), glm::vec2(500.f, 350.f));
}

TEST_F(UiBuilderTest, GroupsFadeTintsApplyAndMasksClip) {
    auto* panel = Rect("panel", {0, 0}, {400, 300});
    panel->GetGameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    auto* viewport = Rect("viewport", {-100, 0}, {100, 80}, panel);
    viewport->GetGameObject().AddComponent<engine::RectMask2D>();
    // Far larger than its viewport, so only the clip keeps it inside. The geometry itself is not
    // cut, and the limit shows up as a scissor rect on the draw command.
    Box("content", {0, 0}, {1000, 1000}, {1, 1, 1, 1}, viewport);
    engine::Image* button = Box("button", {100, 0}, {60, 20}, {1, 1, 1, 1}, panel);
    auto* b = button->GetGameObject().AddComponent<engine::Button>();
    b->colors.normalColor = glm::vec4(0.5f, 0.5f, 0.5f, 1.f);
    engine::Image* hidden = Box("mask graphic", {0, 100}, {50, 50}, {1, 1, 1, 1}, panel);
    hidden->GetGameObject().AddComponent<engine::Mask>()->showMaskGraphic = false;

    const auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    const UiCanvasBatch& batch = batches[0];
    EXPECT_EQ(batch.graphics, 2) << "the hidden mask graphic is not drawn";
    ASSERT_EQ(batch.vertices.size(), 8u);
    EXPECT_EQ(batch.vertices[0].color, glm::vec4(1, 1, 1, 0.5f)) << "the group's alpha";
    // The white image is multiplied by the normal colour 0.5, and its alpha of 1 by the group's
    // 0.5.
    EXPECT_EQ(batch.vertices[4].color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f)) << "the button's tint and the group's alpha";
    // Both images could share a command if only their texture counted. The first is clipped and
    // the second is not, so the batch has to be split between them.
    ASSERT_EQ(batch.commands.size(), 2u);
    EXPECT_TRUE(batch.commands[0].clip);
    // The viewport's centre is 400 - 100 = 300 across and 300 up. Taking off half of 100x80 gives
    // the corner (250, 260), followed by width and height.
    EXPECT_EQ(batch.commands[0].scissor, glm::ivec4(250, 260, 100, 80)) << "the viewport's rect in pixels";
    EXPECT_FALSE(batch.commands[1].clip);
}

TEST_F(UiBuilderTest, FilledImagesDrawTheirShare) {
    engine::Image* bar = Box("bar", {0, 0}, {200, 20}, {1, 1, 1, 1});
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    // A quarter of 200 pixels is 50. The texture coordinate stops at 0.25 as well, so the picture
    // is cut off and not squeezed into the shorter bar.
    EXPECT_FLOAT_EQ(batches[0].vertices[1].position.x - batches[0].vertices[0].position.x, 50.f);
    EXPECT_FLOAT_EQ(batches[0].vertices[1].uv.x, 0.25f);

    bar->fillMethod = engine::Image::FillMethod::Radial360;
    bar->SetFillAmount(0.5f);
    batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    // A half turn from the bottom, clockwise: everything on the left half.
    for (const UiVertex& p : v) EXPECT_LE(p.position.x, 400.f + 1e-3f);
    // A partial turn is built from several pieces, so it has more vertices than the four of a
    // plain quad. This also keeps the loop above from passing on an empty list.
    EXPECT_GT(v.size(), 10u);
}

TEST_F(UiBuilderTest, LabelsUseTheAtlas) {
    if (!Font::FromFile(DefaultFontDir() / "DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu Sans";
    auto* label = Rect("label", {0, 0}, {300, 40})->GetGameObject().AddComponent<engine::Text>();
    label->SetText("Ключ 10");
    label->fontSize = 24;
    const auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_FALSE(batches[0].commands.empty());
    EXPECT_EQ(batches[0].commands[0].texture, UiBuilder::kAtlasTexture);
    // The text has seven characters, but the space has no ink, which leaves six quads of four
    // vertices.
    EXPECT_EQ(batches[0].vertices.size(), 6u * 4u) << "one quad per visible glyph (the space has none)";
}

TEST_F(UiBuilderTest, AFocusedFieldBlinksItsCaretAfterTheText) {
    if (!Font::FromFile(DefaultFontDir() / "DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu Sans";
    engine::Image* box = Box("field", {0, 0}, {200, 30}, {0.2f, 0.2f, 0.2f, 1});
    auto* label = Rect("text", {0, 0}, {190, 30}, &box->GetTransform())->GetGameObject().AddComponent<engine::Text>();
    label->color = glm::vec4(0, 0, 1, 1);
    auto* field = box->GetGameObject().AddComponent<engine::InputField>();
    field->textComponent = label;
    field->SetText("ab");
    world.RunFrames(1);
    auto vertexCount = [&](double time) {
        // Builds without running a frame, so the time passed in is the only thing that changes
        // between two calls. That lets the test pick a moment inside or outside the blink.
        const auto batches = builder.Build(world, {800, 600}, time);
        return batches.empty() ? std::size_t{0} : batches[0].vertices.size();
    };
    // Four vertices for the background and four for each of the two glyphs make 12. A visible
    // caret adds one more quad and gives 16.
    EXPECT_EQ(vertexCount(0.25), 12u) << "background and two glyphs; no caret while not focused";
    field->ActivateInputField();
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(vertexCount(0.25), 16u);
    EXPECT_EQ(vertexCount(0.75), 12u) << "off for the second half of each second";
    const auto batches = builder.Build(world, {800, 600}, 0.25);
    const auto& v = batches[0].vertices;
    EXPECT_EQ(v[12].color, glm::vec4(0, 0, 1, 1)) << "the caret has the text's colour";
    // Vertices 0 to 3 are the background, 4 to 7 the first glyph and 8 to 11 the second, so 9 is
    // the last glyph's right corner and 12 the caret's first. Half a pixel of slack allows for ink
    // that reaches past the pen.
    EXPECT_GE(v[12].position.x, v[9].position.x - 0.5f) << "after the last glyph";
}

// ---- post-processing ----

class PostSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderComponents();
        hw.AddFile("volumes/a.json", R"({"components": [{"type": "ChromaticAberration", "intensity": 0.8},
                                                         {"type": "LensDistortion", "intensity": -0.4}]})");
        hw.AddFile("volumes/b.json", R"({"components": [{"type": "ChromaticAberration", "intensity": 0.2}]})");
        camera = world.CreateObject("cam")->AddComponent<engine::Camera>();
    }
    engine::Volume* Volume(const char* profile, float priority, float weight, int layer = 0) {
        auto* go = world.CreateObject(profile);
        go->SetLayer(layer);
        auto* v = go->AddComponent<engine::Volume>();
        v->profileName = profile;
        v->priority = priority;
        v->weight = weight;
        return v;
    }
    engine::testing::HeadlessWorld hw;
    engine::World& world = hw.GetWorld();
    engine::Camera* camera = nullptr;
};

TEST_F(PostSettingsTest, VolumesBlendByPriorityAndWeight) {
    // Created in the opposite order to their priorities. If creation order decided, a would be
    // applied last at full weight and leave 0.8 instead of 0.5.
    Volume("b", 5.f, 0.5f);
    Volume("a", 1.f, 1.f);
    EXPECT_TRUE(EvaluatePostSettings(world, *camera).Neutral()) << "no PostProcessLayer, no effects";
    auto* layer = camera->GetGameObject().AddComponent<engine::PostProcessLayer>();
    PostSettings p = EvaluatePostSettings(world, *camera);
    // a (0.8) first, then b's 0.2 at half weight: 0.8 + (0.2 - 0.8) * 0.5.
    EXPECT_NEAR(p.chromaticAberration, 0.5f, 1e-5f);
    // Profile b has no lens distortion, so it must leave a's value alone and not pull it towards
    // zero at half weight.
    EXPECT_NEAR(p.lensIntensity, -0.4f, 1e-5f);
    EXPECT_FALSE(p.Neutral());

    // The mask admits layer 3 alone, while both volumes were made on layer 0.
    layer->volumeLayerMask = 1u << 3;
    EXPECT_TRUE(EvaluatePostSettings(world, *camera).Neutral()) << "volumes on other layers do not apply";
}

// ---- OBJ meshes ----

TEST(ObjMeshTest, MirrorsIntoTheEngineSpaceAndKeepsFrontFaces) {
    // One triangle facing the viewer of a right-handed file (+Z towards them).
    const char* obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1/1 2/2/1 3/3/1\n";
    auto mesh = ParseObjMesh(obj, "tri", nullptr);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertices.size(), 3u);
    // Looks a corner up by position, because the parser may store vertices in another order than
    // the file. A position that is missing gives 3, the end of the list, which is why the results
    // are checked to be below 3.
    auto index = [&](glm::vec3 p) {
        return std::find(mesh->vertices.begin(), mesh->vertices.end(), p) - mesh->vertices.begin();
    };
    ASSERT_LT(index({-1, 0, 0}), 3) << "x is mirrored";
    ASSERT_LT(index({0, 1, 0}), 3);
    EXPECT_EQ(mesh->uv[static_cast<std::size_t>(index({0, 1, 0}))], glm::vec2(0, 1)) << "uvs stay with their corner";
    EXPECT_EQ(mesh->normals[0], glm::vec3(0, 0, 1));
    const auto& t = mesh->GetTriangles(0);
    const glm::vec3 a = mesh->vertices[t[0]], b = mesh->vertices[t[1]], c = mesh->vertices[t[2]];
    // Mirroring x turns (1, 0, 0) into (-1, 0, 0), and with the file's corner order the cross
    // product would then point to -Z. The order has to be reversed along with the mirroring, or
    // the triangle would show its back.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh->normals[0]), 0.f)
        << "the engine's front faces have cross(b - a, c - a) along the normal";
}

TEST(ObjMeshTest, MaterialsBecomeSubMeshesAndBadFilesAreRefused) {
    engine::testing::HeadlessWorld hw;
    hw.AddFile("meshes/crate.mtl", "newmtl wood\nKd 1 1 1\nnewmtl metal\nKd 1 1 1\n");
    // metal is used first although the material file lists wood first, so sub-mesh 0 has to be
    // metal. Its two separate runs are joined into one sub-mesh of two triangles, which is 6
    // indices, and wood keeps 3.
    hw.AddFile("meshes/crate.obj",
               "mtllib crate.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
               "usemtl metal\nf 1 2 3\nusemtl wood\nf 1 3 4\nusemtl metal\nf 2 3 4\n");
    // The face names vertices 2 and 3, but the file has only one, so the indices point outside the
    // list.
    hw.AddFile("meshes/broken.obj", "v 0 0 0\nf 1 2 3\n");
    auto& meshes = ObjMeshes::Install(hw.GetWorld());
    auto crate = meshes.Find("crate");
    ASSERT_TRUE(crate);
    ASSERT_EQ(crate->SubMeshCount(), 2) << "one sub-mesh per material, in order of first use";
    EXPECT_EQ(crate->GetTriangles(0).size(), 6u);
    EXPECT_EQ(crate->GetTriangles(1).size(), 3u);
    EXPECT_TRUE(crate->normals.size() == crate->vertices.size()) << "normals are made when the file has none";

    engine::LogCapture cap;
    EXPECT_FALSE(meshes.Find("broken"));
    EXPECT_TRUE(cap.ContainsError("broken"));
    EXPECT_FALSE(meshes.Find("absent"));

    engine::RegisterRenderComponents();
    hw.AddScene("Shop", R"({"objects": [{"name": "Crate", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "crate"}}, {"type": "MeshRenderer"}]},
        {"name": "Box", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}}]}]})");
    engine::LogCapture quiet;
    hw->LoadScene("Shop");
    hw->RunFrames(1);
    // Compares pointers, so the scene has to get the very mesh that Find returned earlier and not
    // a second copy parsed from the file.
    EXPECT_EQ(hw->Find("Crate")->GetComponent<engine::MeshFilter>()->GetSharedMesh(), crate)
        << "a scene's filter naming an OBJ file gets that mesh";
    auto box = hw->Find("Box")->GetComponent<engine::MeshFilter>()->GetSharedMesh();
    EXPECT_TRUE(box && box != crate) << "primitives stay the engine's";
    EXPECT_FALSE(quiet.ContainsError("crate"));
}

// ---- sound ----

TEST(SdlAudioTest, TheDevicePullsTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::testing::HeadlessWorld hw;
    // Shared, so that the test can still ask the backend whether it is open after the audio system
    // has given it up.
    auto backend = std::make_shared<SdlAudioBackend>();
    engine::AudioSystem& audio = engine::EnsureAudioSystem(hw.GetWorld());
    audio.SetBackend(backend);
    if (!backend->IsOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here: " << SDL_GetError();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "beep";
    clip->samples.assign(44100, 0.5f);
    audio.AddClip(clip);
    audio.Mixer().Play(audio.Clip("beep"));
    // The device asks for sound on its own thread, so the test polls. It gives up after 200 waits
    // of 10 ms, about two seconds, and a stalled device then fails the check below instead of
    // hanging the run.
    for (int i = 0; i < 200 && backend->FramesPulled() < 4096; ++i) SDL_Delay(10);
    EXPECT_GE(backend->FramesPulled(), 4096) << "the device thread keeps asking the mixer for sound";
    audio.SetBackend(nullptr);
    EXPECT_FALSE(backend->IsOpen());
}

// Without a sound card ALSA writes its own lines to stderr while SDL probes it;
// only the game's own warning may reach the terminal.
TEST(SdlAudioTest, AlsaWritesNothingOfItsOwnToTheTerminal) {
    const char* given = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::optional<std::string> previous = given ? std::optional<std::string>(given) : std::nullopt;
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    engine::testing::TestTempDir dir;
    const std::string path = (dir / "stderr.txt").string();
    // Empties the buffer while descriptor 2 still leads to the terminal, so earlier output does
    // not land in the file and get checked.
    std::fflush(stderr);
    // Keeps a second descriptor for the terminal, which is the way back once descriptor 2 points
    // at the file. The swap is made on the descriptor and not on the C++ stream, because a C
    // library writes to stderr without passing through the stream.
    const int terminal = ::dup(2);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(terminal, 0);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    {
        engine::LogCapture quiet;
        // Lives in an inner block so that its destructor also runs while stderr is still
        // redirected, and anything written during closing is caught too.
        SdlAudioBackend backend;
        // The callback fills two floats per frame with silence, one for each stereo channel.
        backend.Open(engine::AudioFormat{}, [](float* out, int frames) { std::fill(out, out + 2 * frames, 0.f); });
        backend.Close();
    }
    // Pushes buffered text into the file before descriptor 2 goes back to the terminal. Otherwise
    // it would come out there and be missing from the check.
    std::fflush(stderr);
    ::dup2(terminal, 2);
    ::close(terminal);
    ::close(file);
    // The variable belongs to the whole process, so it is put back for the tests that follow, and
    // removed if it was not set before.
    if (previous) ::setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
    std::ifstream in(path);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looks only for the prefix ALSA puts on its own lines, so other text on stderr does not fail
    // the test. The terminal is connected again by now, so a failure message can be seen.
    EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
}

}  // namespace
}  // namespace frontend
