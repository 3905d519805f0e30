#include "app/desktop/desktop_game.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/ad_card_player.hpp"
#include "app/desktop/desktop_audio.hpp"
#include "app/input_recorder.hpp"
#include "app/key_map.hpp"
#include "app/menu_focus.hpp"
#include "app/pointer_input.hpp"
#include "core/preference_keys.hpp"
#include "episodes/episode_flow.hpp"
#include "frontend/screen_shot_script.hpp"
#include "platform/ad_networks/simulated_ad_network.hpp"
#include "platform/log.hpp"
#include "platform/printable_text.hpp"
#include "platform/render_model/camera.hpp"
#include "platform/ui/button.hpp"
#include "render/view/ad_overlay_layout.hpp"
#include "render/renderer.hpp"
#include "render/screenshot.hpp"
#include "render/view/screen_cover.hpp"
#include "render/view/shadow_setting.hpp"
#include "render/view/ui_layout.hpp"

namespace furrow {
namespace {

// A slow frame (a hitch, a dragged window) counts as this much, so the game never leaps.
constexpr float kLongestFrame = 0.1f;
constexpr float kScreenshotSeconds = 1.0f;
constexpr int kLevels = 12;
// Frames a benchmark runs before it starts counting processor time (shaders compile, caches fill).
constexpr long long kBenchWarmUp = 30;
// The mouse axes ("Mouse X", "Mouse Y", "Mouse ScrollWheel") a frame's motion and wheel give.
constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kWheelAxisPerNotch = 0.1f;

// The user's pictures folder for the game, where the screenshot camera's captures go by default.
std::filesystem::path pictures_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / "Pictures" / "Furrow";
    if (char* dir = SDL_GetPrefPath("Furrow", "Furrow")) {
        std::filesystem::path p = std::filesystem::path(dir) / "Screenshots";
        SDL_free(dir);
        return p;
    }
    return "Screenshots";
}

double seconds_now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int no_display(const std::string& why) {
    std::cerr << "furrow: no display to open a window on (" << why
              << "); run `furrow --headless` to play without one\n";
    return 2;
}

const char* pad_button_name(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "Pad A";
        case SDL_CONTROLLER_BUTTON_B: return "Pad B";
        case SDL_CONTROLLER_BUTTON_X: return "Pad X";
        case SDL_CONTROLLER_BUTTON_Y: return "Pad Y";
        case SDL_CONTROLLER_BUTTON_BACK: return "Pad Back";
        case SDL_CONTROLLER_BUTTON_START: return "Pad Start";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Pad DPUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Pad DPDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Pad DPLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Pad DPRight";
        default: return nullptr;
    }
}

// Frame times over a window of recent frames, for the overlay and the benchmark.
struct FrameTimes {
    std::vector<double> frame, simulation, physics, draw;
    static double median(std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    void add(double f, double s, double p, double d, std::size_t keep) {
        frame.push_back(f), simulation.push_back(s), physics.push_back(p), draw.push_back(d);
        if (keep && frame.size() > keep) {
            frame.erase(frame.begin()), simulation.erase(simulation.begin()), physics.erase(physics.begin());
            draw.erase(draw.begin());
        }
    }
};

class DesktopGame {
public:
    DesktopGame(const HeadlessOptions& game, const DesktopOptions& desktop) : options_(game), desktop_(desktop) {}
    ~DesktopGame();
    int run();

private:
    bool open_window(std::string& problem);
    int play();
    int screenshots();
    /// --shadows when given, else the player's stored setting, else auto.
    ShadowSetting shadow_setting() const;
    void start_recording(const std::string& first_command);
    void handle(const SDL_Event& e);
    void key(const SDL_KeyboardEvent& k);
    void pad_axis(const SDL_ControllerAxisEvent& a);
    void pad_input(const std::string& name, bool down);
    Vec2 window_point(int x, int y) const;
    int finger_pointer(SDL_FingerID finger, bool create);
    void run_frame(float dt);
    /// A frame while an ad covers the screen: the game stands still, the card plays on.
    void covered_frame(SimulatedAdNetwork& ad, float dt);
    /// The player's input to the card covering the screen: its close button, or the back key.
    void card_input(const SDL_Event& e, SimulatedAdNetwork& ad);
    void set_covered(bool covered);
    void draw();
    void update_size();
    void install_services();
    void write_captures(const UiExtras& extras);
    void feed_mouse_axes();
    void offer_screenshot_camera();
    std::vector<std::string> overlay_lines() const;

    HeadlessOptions options_;
    DesktopOptions desktop_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<HeadlessGame> game_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<DesktopAudio> audio_;
    std::ofstream record_file_;
    std::unique_ptr<InputRecorder> recorder_;
    PointerInput pointers_;
    KeyMapper keys_;
    MenuFocus focus_;
    std::map<SDL_FingerID, int> fingers_;
    std::map<std::string, bool> pad_held_;
    std::set<std::string> typing_keys_;  // went down into an input field
    std::set<std::string> focus_keys_;   // went down moving or clicking the menu focus
    std::vector<SDL_GameController*> pads_;
    int width_ = 0, height_ = 0;  // drawable pixels
    std::filesystem::path capture_dir_;
    Vec2 mouse_motion_{0.0f};  // since the last frame, in the mouse axes' units
    float mouse_wheel_ = 0.0f;
    const Scene* camera_offered_ = nullptr;  // the scene last given the screenshot camera
    bool quit_ = false;
    bool overlay_ = false;
    bool keep_awake_ = false;
    bool covered_ = false;  // an ad's card covers the screen
    bool cursor_locked_ = false;
    double draw_seconds_ = 0.0;
    FrameTimes times_;
    std::string gl_renderer_, gl_version_;
};

DesktopGame::~DesktopGame() {
    recorder_.reset();
    audio_.reset();
    renderer_.reset();
    game_.reset();
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool DesktopGame::open_window(std::string& problem) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow("Furrow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop_.width,
                               desktop_.height, flags);
    if (!window_) {
        problem = SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        problem = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    // Which GL draws matters most to the frame time: a software renderer shades on the processor.
    // (Logged once the game's settings say whether it draws shadows on it.)
    gl_renderer_ = gl_string(GL_RENDERER);
    gl_version_ = gl_string(GL_VERSION);
    // Benchmarks and screenshots run as fast as they can; play waits for the display.
    SDL_GL_SetSwapInterval(desktop_.bench_frames > 0 || desktop_.screenshot_dir ? 0 : 1);
    update_size();
    return true;
}

void DesktopGame::update_size() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    // The game's screen is the drawable: root canvases sit at its centre.
    if (game_) {
        game_->world().device().screen_width = width_;
        game_->world().device().screen_height = height_;
    }
}

Vec2 DesktopGame::window_point(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = static_cast<float>(width_) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(height_) / static_cast<float>(std::max(1, wh));
    return {static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
}

int DesktopGame::finger_pointer(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id from 1 up: the mouse is pointer 0.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void DesktopGame::start_recording(const std::string& first_command) {
    RecordingStart start;
    start.first_command = first_command;
    start.dt = game_->dt();
    start.seed = options_.seed;
    start.prefs = game_->world().prefs().describe();
    recorder_ = std::make_unique<InputRecorder>(record_file_, game_->world(), start);
}

void DesktopGame::key(const SDL_KeyboardEvent& k) {
    bool down = k.type == SDL_KEYDOWN;
    if (down && k.repeat) return;
    std::string name = SDL_GetKeyName(k.keysym.sym);
    if (name.empty()) return;
    if (down && name == "F3") overlay_ = !overlay_;
    // While an input field takes typing, keys edit the text instead of playing, and their
    // releases stay out of the game too.
    if (down && pointers_.focused()) {
        if (name == "Return" || name == "Keypad Enter")
            pointers_.commit(recorder_.get());
        else if (name == "Escape")
            pointers_.cancel_edit();
        else if (name == "Backspace")
            pointers_.backspace();
        typing_keys_.insert(name);
        return;
    }
    if (!down && typing_keys_.erase(name)) return;
    // Menu navigation takes arrows, Tab, Return and Space unless they work a held control.
    if (down) {
        UiLayout layout = lay_out_ui(game_->world(), static_cast<float>(width_), static_cast<float>(height_));
        bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
        if (focus_.key_down(game_->world(), layout, name, shift, recorder_.get())) {
            focus_keys_.insert(name);
            return;
        }
    }
    if (!down && focus_keys_.erase(name)) return;
    keys_.keyboard(game_->world(), name, down, recorder_.get());
}

void DesktopGame::pad_input(const std::string& name, bool down) {
    bool& held = pad_held_[name];
    if (held == down) return;
    held = down;
    keys_.input(game_->world(), name, down, recorder_.get());
}

void DesktopGame::pad_axis(const SDL_ControllerAxisEvent& a) {
    const char* name = a.axis == SDL_CONTROLLER_AXIS_LEFTX          ? "Pad LeftX"
                       : a.axis == SDL_CONTROLLER_AXIS_LEFTY        ? "Pad LeftY"  // grows downwards, as in the table
                       : a.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? "Pad RightTrigger"
                       : a.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT  ? "Pad LeftTrigger"
                                                                    : nullptr;
    if (name) keys_.axis(game_->world(), name, static_cast<float>(a.value) / 32767.0f, recorder_.get());
}

void DesktopGame::handle(const SDL_Event& e) {
    World& world = game_->world();
    InputRecorder* rec = recorder_.get();
    if (SimulatedAdNetwork* ad = covering_ad(world);
        ad && e.type != SDL_QUIT && e.type != SDL_APP_TERMINATING && e.type != SDL_WINDOWEVENT &&
        e.type != SDL_APP_WILLENTERBACKGROUND && e.type != SDL_APP_DIDENTERFOREGROUND) {
        card_input(e, *ad);
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            pointers_.release_all(rec);
            keys_.release_all(rec);
            world.prefs().save();
            world.application_pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND: world.application_pause(false); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                world.application_pause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                world.application_pause(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Nothing stays held down while the player is away.
                pointers_.release_all(rec);
                keys_.release_all(rec);
                fingers_.clear();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                update_size();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p = window_point(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) focus_.clear();
            if (e.type == SDL_MOUSEBUTTONDOWN)
                pointers_.down(lay_out_ui(world, static_cast<float>(width_), static_cast<float>(height_)), 0, p, rec);
            else
                pointers_.up(0, p, rec);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointers_.move(0, window_point(e.motion.x, e.motion.y));
            mouse_motion_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)) * kMouseAxisPerPixel;
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) mouse_wheel_ += static_cast<float>(e.wheel.y) * kWheelAxisPerNotch;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 p{e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_)};
            int id = finger_pointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                focus_.clear();
                pointers_.down(lay_out_ui(world, static_cast<float>(width_), static_cast<float>(height_)), id, p, rec);
            } else if (e.type == SDL_FINGERUP) {
                pointers_.up(id, p, rec);
                fingers_.erase(e.tfinger.fingerId);
            } else {
                pointers_.move(id, p);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(e.key); break;
        case SDL_TEXTINPUT: pointers_.text_input(e.text.text); break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = pad_button_name(e.cbutton.button))
                pad_input(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: pad_axis(e.caxis); break;
        default: break;
    }
}

void DesktopGame::card_input(const SDL_Event& e, SimulatedAdNetwork& ad) {
    bool close = false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        std::string name = SDL_GetKeyName(e.key.keysym.sym);
        if (name == "F3") overlay_ = !overlay_;
        close = name == "Escape" || name == "AC Back";
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) {
        Vec2 p = e.type == SDL_FINGERDOWN
                     ? Vec2{e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_)}
                     : window_point(e.button.x, e.button.y);
        if (e.type == SDL_FINGERDOWN || (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)) {
            ScreenRect screen{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
            float scale = reference_scale(screen.w, screen.h);
            close = ad_card_rects(screen, scale).close.contains(p);
        }
    }
    if (close) close_ad_card(ad, recorder_.get());
}

// Nothing the player held goes on being held under the card, and the game's sound waits.
void DesktopGame::set_covered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    if (covered) {
        pointers_.release_all(recorder_.get());
        keys_.release_all(recorder_.get());
        fingers_.clear();
    }
    if (audio_) audio_->set_paused(covered);
}

void DesktopGame::covered_frame(SimulatedAdNetwork& ad, float dt) {
    play_ad_card(ad, dt, recorder_.get());
    draw();
    if (!desktop_.screenshot_dir) SDL_GL_SwapWindow(window_);
}

// Medians over the last two seconds; the counts are the last frame's.
std::vector<std::string> DesktopGame::overlay_lines() const {
    char a[96], b[96], c[96], d[96];
    double frame = FrameTimes::median(times_.frame) * 1000.0;
    const RenderStats& s = renderer_->stats();
    std::snprintf(a, sizeof a, "frame %.2f ms (%.0f fps)   %dx%d, 3D %dx%d", frame, frame > 0.0 ? 1000.0 / frame : 0.0,
                  width_, height_, s.scene_width, s.scene_height);
    std::snprintf(b, sizeof b, "simulation %.2f ms (physics %.2f)   draw %.2f ms",
                  FrameTimes::median(times_.simulation) * 1000.0, FrameTimes::median(times_.physics) * 1000.0,
                  FrameTimes::median(times_.draw) * 1000.0);
    std::snprintf(c, sizeof c, "draw calls %d (shadow %d)   triangles %d", s.draw_calls, s.shadow_draw_calls,
                  s.triangles);
    std::snprintf(d, sizeof d, "meshes %d   casters %d   culled %d   particles %d", s.instances, s.casters, s.culled,
                  s.particles);
    return {a, b, c, d};
}

// Called by the world after the after-frame callbacks.
void DesktopGame::draw() {
    double start = seconds_now();
    World& world = game_->world();
    UiLayout layout = lay_out_ui(world, static_cast<float>(width_), static_cast<float>(height_));
    UiExtras extras;
    focus_.update(world, layout);
    extras.focused = focus_.focused();
    extras.editing = pointers_.focused();
    extras.edit_text = pointers_.edit_text();
    extras.caret_visible = (SDL_GetTicks() / 500) % 2 == 0;
    extras.cover = screen_cover(world);
    extras.ads = ad_screen(world);
    if (overlay_) extras.overlay = overlay_lines();
    renderer_->draw(world, {width_, height_}, layout, extras);
    write_captures(extras);
    draw_seconds_ += seconds_now() - start;
}

// The screenshot camera's captures of this frame, drawn again at their size. A capture shows the
// game, not the desktop's focus ring or overlay.
void DesktopGame::write_captures(const UiExtras& extras) {
    std::vector<ScreenCapture::Request> requests = game_->world().capture().take_requests();
    if (requests.empty()) return;
    UiExtras shown;
    shown.cover = extras.cover;
    std::error_code ec;
    std::filesystem::create_directories(capture_dir_, ec);
    for (const ScreenCapture::Request& r : requests) {
        std::filesystem::path file = capture_dir_ / r.file_name;
        if (std::string problem = capture_enlarged(*renderer_, game_->world(), {width_, height_}, r.multiplier, shown, file);
            !problem.empty())
            log_error("screen capture " + file.string() + ": " + problem);
        else
            log_info("screen capture: wrote " + file.string() + " (" + std::to_string(width_ * r.multiplier) + "x" +
                     std::to_string(height_ * r.multiplier) + ")");
    }
}

void DesktopGame::install_services() {
    World& world = game_->world();
    // Links go to the system's URL service: SDL hands the address over as one argument, no shell.
    world.links().set_system([](const std::string& address) {
        if (SDL_OpenURL(address.c_str()) != 0) log_warning("cannot open " + address + ": " + SDL_GetError());
    });
    world.capture().set_renderer(largest_capture_side());
    capture_dir_ = desktop_.capture_dir ? *desktop_.capture_dir : pictures_folder();
}

// The mouse's motion and wheel since the last frame, as the axes the screenshot camera flies by.
void DesktopGame::feed_mouse_axes() {
    Input& input = game_->world().input();
    input.set_axis("Mouse X", mouse_motion_.x);
    input.set_axis("Mouse Y", mouse_motion_.y);
    input.set_axis("Mouse ScrollWheel", mouse_wheel_);
    mouse_motion_ = Vec2(0.0f);
    mouse_wheel_ = 0.0f;
}

// With --screenshot-dir every scene gets the screenshot camera: on its camera, or on an object of
// its own where the scene has none (a menu), so that F still captures.
void DesktopGame::offer_screenshot_camera() {
    World& world = game_->world();
    if (!desktop_.capture_dir || camera_offered_ == &world.active_scene() || world.loading()) return;
    camera_offered_ = &world.active_scene();
    if (world.find_first<ScreenShotScript>()) return;
    Camera* camera = world.find_first<Camera>();
    GameObject* holder = camera ? &camera->game_object() : world.create("ScreenShotCamera");
    holder->add_component<ScreenShotScript>();
}

void DesktopGame::run_frame(float dt) {
    World& world = game_->world();
    draw_seconds_ = 0.0;  // the render hook adds its share of the frame
    double start = seconds_now();
    world.frame(dt);
    double simulated = seconds_now() - start - draw_seconds_;
    if (recorder_) recorder_->frame_done();
    if (audio_) audio_->update(world);
    // The screen stays awake while the game asks (sleep timeout -1); told only on a change.
    if (bool awake = world.device().sleep_timeout == -1; awake != keep_awake_) {
        keep_awake_ = awake;
        awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    // A locked cursor (the screenshot camera's LockCurser) is hidden and held, its motion still read.
    if (bool locked = world.device().cursor_locked; locked != cursor_locked_) {
        cursor_locked_ = locked;
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    }
    double swap = seconds_now();
    if (!desktop_.screenshot_dir) SDL_GL_SwapWindow(window_);
    double drawn = draw_seconds_ + (seconds_now() - swap);
    // A benchmark keeps every frame; the overlay the last two seconds' worth.
    times_.add(seconds_now() - start, simulated, world.physics_seconds(), drawn, desktop_.bench_frames > 0 ? 0 : 120);
}

int DesktopGame::run() {
    // What the flags name is checked before a window opens.
    if (!desktop_.start_scene.empty() && !desktop_.screenshot_dir &&
        !std::filesystem::exists(options_.asset_dir / "scenes" / (desktop_.start_scene + ".json"))) {
        std::cerr << "furrow: --scene " << desktop_.start_scene << ": the build has no such scene\n";
        return 2;
    }
    if (desktop_.record) {
        record_file_.open(*desktop_.record, std::ios::binary | std::ios::trunc);
        if (!record_file_) {
            std::cerr << "furrow: --record: cannot write " << desktop_.record->string() << "\n";
            return 2;
        }
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
#if defined(__linux__) && !defined(__ANDROID__)
    // A Linux desktop names its display in the environment; probing for one that is not there
    // only adds the display libraries' own complaints to ours.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        bool x11 = std::getenv("DISPLAY") != nullptr, wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
        if (!x11 && !wayland) return no_display("neither DISPLAY nor WAYLAND_DISPLAY is set");
        if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return no_display(SDL_GetError());
    // SDL falls back to drawing nowhere when there is no display; that is no window either.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER"))
        return no_display(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ? "the display cannot be reached"
                                                                                   : "DISPLAY is not set");
    std::string problem;
    if (!open_window(problem)) return no_display(problem);
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_StopTextInput();  // typing starts when an input field is focused
    SDL_EnableScreenSaver();

    // The player's stored progress lives in the user's data folder, unless --prefs names a file.
    // Screenshots and benchmarks run on a store in memory and leave the player's alone.
    if (!options_.prefs_file && !desktop_.screenshot_dir && desktop_.bench_frames == 0) {
        if (char* dir = SDL_GetPrefPath("Furrow", "Furrow")) {
            options_.prefs_file = std::filesystem::path(dir) / "prefs.txt";
            SDL_free(dir);
        } else {
            log_warning(std::string("no user data folder, progress is not kept: ") + SDL_GetError());
        }
    }
    // A player watches the ad cards here: an interstitial stays up until it is closed or its
    // countdown ends.
    SimulatedAdNetwork::player_watching = true;
    game_ = std::make_unique<HeadlessGame>(options_);
    update_size();
    try {
        const ShadowChoice shadows = choose_shadows(shadow_setting(), gl_renderer_);
        log_info("GL: " + gl_renderer_ + ", " + gl_version_ + "; shadows " + (shadows.shadows ? "on" : "off") + " (" +
                 shadows.reason + ")");
        renderer_ = std::make_unique<Renderer>(game_->world().asset_dir(), shadows.shadows);
        renderer_->set_render_scale(desktop_.render_scale);
    } catch (const std::exception& e) {
        std::cerr << "furrow: cannot draw: " << e.what() << "\n";
        return 1;
    }
    game_->world().set_render_hook([this] { draw(); });
    game_->world().measure_physics_seconds(true);  // for the frame-time overlay
    install_services();
    if (desktop_.screenshot_dir) return screenshots();
    audio_ = std::make_unique<DesktopAudio>();
    if (!audio_->playing()) log_warning("no sound device, playing silently: " + audio_->problem());
    return play();
}

ShadowSetting DesktopGame::shadow_setting() const {
    if (desktop_.shadows) return *desktop_.shadows;
    const std::string stored = game_->world().prefs().get_string(kShadows, "auto");
    if (auto s = parse_shadow_setting(stored)) return *s;
    log_warning("the " + std::string(kShadows) + " setting is '" + printable(stored) +
                "', not on, off or auto: auto it is");
    return ShadowSetting::automatic;
}

int DesktopGame::play() {
    std::string first = desktop_.start_scene.empty() ? std::string(kFirstScene) : desktop_.start_scene;
    // An episode started by name is the one played, as the episode selection would store it.
    if (int episode = episode_number(first); episode > 0) game_->world().prefs().set_int(kCurrentEpisode, episode);
    if (desktop_.record) start_recording(desktop_.start_scene.empty() ? "boot" : "scene " + desktop_.start_scene);
    if (std::string problem = game_->enter_scene(first); !problem.empty()) {
        std::cerr << "furrow: " << problem << "\n";
        return 1;
    }
    World& world = game_->world();
    // A recording runs at the fixed frame time its replay will use.
    const bool fixed = recorder_ != nullptr;
    double last = seconds_now();
    long long frames = 0;
    // A benchmark also reports the processor time of all the game's threads (the software
    // renderer's included) per frame, which other programs on the machine do not inflate.
    std::clock_t cpu_start = std::clock();
    long long cpu_from = 0;
    while (!quit_ && !world.quit_requested()) {
        if (frames == kBenchWarmUp) cpu_start = std::clock(), cpu_from = frames;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (pointers_.focused() && !SDL_IsTextInputActive()) SDL_StartTextInput();
        if (!pointers_.focused() && SDL_IsTextInputActive()) SDL_StopTextInput();
        pointers_.flush(lay_out_ui(world, static_cast<float>(width_), static_cast<float>(height_)), recorder_.get());
        feed_mouse_axes();
        offer_screenshot_camera();
        double now = seconds_now();
        float real = static_cast<float>(std::clamp(now - last, 0.0, static_cast<double>(kLongestFrame)));
        last = now;
        SimulatedAdNetwork* ad = covering_ad(world);
        set_covered(ad != nullptr);
        if (ad) {
            covered_frame(*ad, real);
        } else {
            run_frame(fixed ? game_->dt() : (frames == 0 ? game_->dt() : real));
            ++frames;
        }
        if (desktop_.bench_frames > 0 && frames >= desktop_.bench_frames) break;
        // Without vertical sync (a virtual display) the loop would spin; it rests to about 60 a second.
        if (desktop_.bench_frames == 0) {
            double spent = seconds_now() - now;
            if (spent < 1.0 / 62.0) SDL_Delay(static_cast<Uint32>((1.0 / 62.0 - spent) * 1000.0));
        }
    }
    if (recorder_) recorder_->finish();
    world.prefs().save();
    if (desktop_.bench_frames > 0) {
        const RenderStats& s = renderer_->stats();
        std::printf(
            "scene %s, %lld frames at %dx%d (3D %dx%d) on %s: median frame %.2f ms, simulation %.3f ms (physics %.3f ms), "
            "draw %.2f ms; %d draw calls (%d into the shadow map), %d triangles, %d meshes a frame; "
            "processor %.2f ms a frame\n",
            world.active_scene().name().c_str(), frames, width_, height_, s.scene_width, s.scene_height,
            gl_renderer_.c_str(), FrameTimes::median(times_.frame) * 1000.0,
            FrameTimes::median(times_.simulation) * 1000.0, FrameTimes::median(times_.physics) * 1000.0,
            FrameTimes::median(times_.draw) * 1000.0, s.draw_calls, s.shadow_draw_calls, s.triangles, s.instances,
            static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC * 1000.0 /
                static_cast<double>(std::max(1LL, frames - cpu_from)));
    }
    if (desktop_.record) std::cout << "recorded the session to " << desktop_.record->string() << "\n";
    return 0;
}

// What only shows after a press or with a stored result: the scene runs half a second, the
// button is clicked, and the picture is taken `after` seconds later. An episode is shown in play,
// past its briefing and the fade it opens with, and the results screen with each outcome.
struct ExtraShot {
    const char* scene;
    const char* file;
    const char* button;   // "" for none
    const char* outcome;  // the stored "GameOver" (with earnings of 1200 and 5400), or ""
    float after = 0.5f;
};
constexpr ExtraShot kExtraShots[] = {
    {"AdsTestScene", "AdsTestScene_interstitial", "Canvas/Buttons/IronSourceShow", ""},
    {"AdsTestScene", "AdsTestScene_rewarded_video", "Canvas/Buttons/RewardedVideo", ""},
    {"Episode1", "Episode1_play", "Canvas/Briefing/Start", "", 6.0f},
    {"Episode2", "Episode2_play", "Canvas/Briefing/Start", "", 6.0f},
    {"Episode3", "Episode3_play", "Canvas/Briefing/Start", "", 6.0f},
    {"Episode4", "Episode4_play", "Canvas/Briefing/Start", "", 6.0f},
    {"Episode5", "Episode5_play", "Canvas/Briefing/Start", "", 6.0f},
    {"Episode6", "Episode6_play", "Canvas/Briefing/Start", "", 6.0f},
    {"GameOver", "GameOver_completed", "", "MissionCompleted"},
    {"GameOver", "GameOver_crashed", "", "Crashed"},
};

int DesktopGame::screenshots() {
    const std::filesystem::path& dir = *desktop_.screenshot_dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    World& world = game_->world();
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(world.asset_dir() / "scenes", ec))
        if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    struct Shot {
        std::string scene, file;
        int level;
        std::string press;
        std::string outcome;
        float after = 0.5f;
    };
    std::vector<Shot> shots;
    for (const std::string& s : scenes) {
        if (s != "MainGameplay") {
            shots.push_back({s, s, -1, "", ""});
            for (const ExtraShot& e : kExtraShots)
                if (s == e.scene) shots.push_back({s, e.file, -1, e.button, e.outcome, e.after});
            continue;
        }
        for (int level = 0; level < kLevels; ++level) {
            char name[64];
            std::snprintf(name, sizeof name, "MainGameplay_level_%02d", level);
            shots.push_back({s, name, level, "", ""});
        }
    }
    // --scene narrows the set to one scene, or to one level ("MainGameplay_level_03").
    if (const std::string& only = desktop_.start_scene; !only.empty()) {
        std::erase_if(shots, [&](const Shot& s) { return s.scene != only && s.file != only; });
        if (shots.empty()) {
            std::cerr << "furrow: --scene " << only << " names no scene or level to photograph\n";
            return 2;
        }
    }
    int status = 0;
    for (const Shot& shot : shots) {
        // Each from a fresh start: an empty store (but for the level), normal speed, and no ad
        // card left over from the shot before (the ad object lives on from scene to scene).
        world.prefs().clear();
        if (SimulatedAdNetwork* ad = covering_ad(world)) ad->CloseAd();
        if (shot.level >= 0) world.prefs().set_int("LevelNo", shot.level);
        // An episode is photographed as the one being played, as the restart relay would enter it.
        if (int episode = episode_number(shot.scene); episode > 0) world.prefs().set_int(kCurrentEpisode, episode);
        if (!shot.outcome.empty()) {
            world.prefs().set_string(kGameOver, shot.outcome);
            world.prefs().set_int(kCurrentEpisode, 2);
            world.prefs().set_int(kUnlockedEpisodes, 2);
            world.prefs().set_int(kEarning, shot.outcome == "MissionCompleted" ? 1200 : 0);
            world.prefs().set_int(kTotalEarning, 5400);
        }
        world.time().time_scale = 1.0f;
        if (std::string problem = game_->enter_scene(shot.scene); !problem.empty()) {
            std::cerr << "furrow: " << problem << "\n";
            status = 1;
            continue;
        }
        // A second of play (half a second, the press, and its wait), or up to the frame before the
        // scene hands over to another: each frame is drawn before its end, where a load happens.
        int press_frame = static_cast<int>(kScreenshotSeconds / 2 / game_->dt());
        float after = shot.press.empty() ? kScreenshotSeconds / 2 : shot.after;
        int frames = press_frame + static_cast<int>(after / game_->dt());
        for (int i = 0; i < frames && world.active_scene().name() == shot.scene; ++i) {
            if (i == press_frame && !shot.press.empty()) {
                GameObject* target = world.find_path(shot.press, false);
                Button* button = target ? target->get_component<Button>() : nullptr;
                if (!button) {
                    std::cerr << "furrow: " << shot.file << ": no button " << shot.press << " to press\n";
                    status = 1;
                    break;
                }
                button->on_click.invoke();
            }
            run_frame(game_->dt());
        }
        std::filesystem::path file = dir / (shot.file + ".png");
        if (std::string problem = save_screenshot(file, width_, height_); !problem.empty()) {
            std::cerr << "furrow: " << problem << "\n";
            status = 1;
            continue;
        }
        std::cout << "wrote " << file.string() << "\n";
    }
    return status;
}

}  // namespace

int run_desktop_game(const HeadlessOptions& game, const DesktopOptions& desktop) {
    DesktopGame g(game, desktop);
    return g.run();
}

}  // namespace furrow
