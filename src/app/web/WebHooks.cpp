/*
 * Answers the page's scripts with JSON text about the running game. Install stores the runtime
 * that rf_hook_state reads, and CountFrame collects frame times that rf_hook_frame_times hands
 * over and clears. Both exported functions return a pointer into the same string, so an answer
 * holds only until the next call of either.
 */
#include "app/web/WebHooks.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "character/CharacterFighting.h"
#include "character/CharacterInformation.h"
#include "character/CharacterStep.h"
#include "control/Controller.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "control/SeatInput.h"
#include "match/Game.h"
#include "match/VersusMatch.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiScript.h"
#include "progress/PersistenData.h"

namespace rf::web_hooks {

namespace {
// Null until Install; the state hook then still answers, with an empty scene name and no controls.
Runtime* gRuntime = nullptr;
std::vector<float> gFrameMs;
std::string gAnswer;  // the last answer; the page copies it out before asking again
}  // namespace

void Install(Runtime& runtime, RenderDevice&) {
    gRuntime = &runtime;
}

void CountFrame(double ms) {
    // The cap bounds memory when no script collects the times: at 60 frames a second, 100000
    // entries fill in about 28 minutes, and later frames are dropped until the next collection.
    if (gFrameMs.size() < 100000) gFrameMs.push_back(static_cast<float>(ms));
}

}  // namespace rf::web_hooks

using namespace rf;

/// {"scene", "frame", "screen":[w,h], "coins", "controls":[...], "player":{...} or null, "versus":{...} or
/// null}; "controls" as the ui script's dump (screen pixels, origin bottom-left).
extern "C" EMSCRIPTEN_KEEPALIVE const char* rf_hook_state() {
    nlohmann::json out;
    Runtime* rt = web_hooks::gRuntime;
    out["scene"] = rt ? rt->ActiveSceneName() : "";
    out["frame"] = Time::Get().frameCount;
    out["screen"] = {Screen::width, Screen::height};
    out["coins"] = PersistenData::Coin();
    // The dump is text, so it is parsed again to embed its controls as a JSON array instead of one
    // quoted string.
    out["controls"] = rt ? nlohmann::json::parse(UiScript::DumpJson(UiScript::VisibleControls(rt->scene())))["controls"]
                         : nlohmann::json::array();
    out["player"] = nullptr;
    if (Game* game = rt ? Game::In(rt->scene()) : nullptr) {
        Controller* c = game->playerController.Get();
        // Each link from game to controller to stickman may be empty; "player" then stays null.
        CharacterInformation* info = c ? c->info.Get() : nullptr;
        if (info) {
            nlohmann::json p;
            if (Rigidbody* body = info->mainRig.Get()) {
                Vec3 at = body->position();
                p["position"] = {at.x, at.y, at.z};
            }
            Vec2 stick = c->StickDirection();
            p["stick"] = {stick.x, stick.y};
            p["canControl"] = c->canControl;
            p["holdAttack"] = c->holdAttack;
            p["sinceJumped"] = info->sinceJumped;
            if (CharacterFighting* f = c->fighting.Get()) {
                p["sincePunch"] = f->sincePunch;
                p["hasWeapon"] = f->hasWeapon();
                // Asking for the ammunition without a weapon logs a warning, so an unarmed player
                // reports 0 without the call.
                p["ammo"] = f->hasWeapon() ? f->GetWeaponCurrentAmmo() : 0;
            }
            out["player"] = p;
        }
        out["versus"] = nullptr;
        if (const VersusMatch* vs = game->GetComponent<VersusMatch>(); vs && vs->Playing()) {
            nlohmann::json v;
            v["inRound"] = vs->InRound();
            v["paused"] = vs->Paused();
            nlohmann::json seats = nlohmann::json::array();
            // Each seat gets an entry, with or without a stickman, so the index in the array is
            // the seat number. Keys whose source is absent are left out.
            for (int i = 0; i < kMaxSeats; ++i) {
                nlohmann::json seat;
                seat["kind"] = SeatKindName(vs->KindOf(i));
                if (const CharacterInformation* c = vs->StickmanOf(i)) {
                    if (const Rigidbody* body = c->mainRig.Get()) {
                        Vec3 at = body->position();
                        seat["position"] = {at.x, at.y, at.z};
                    }
                    seat["alive"] = c->isAlive;
                    if (const CharacterStep* step = c->GetComponent<CharacterStep>()) seat["running"] = step->running;
                }
                if (const Controller* ctl = vs->ControllerOf(i)) seat["canControl"] = ctl->canControl;
                if (const SeatInput* in = vs->InputOf(i)) seat["move"] = in->Move();
                seats.push_back(seat);
            }
            v["seats"] = seats;
            out["versus"] = v;
        }
    }
    // Kept in a global because the returned pointer must outlive this call.
    web_hooks::gAnswer = out.dump();
    return web_hooks::gAnswer.c_str();
}

/// The work time of every frame since the last call, in milliseconds, as a JSON array.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rf_hook_frame_times() {
    web_hooks::gAnswer = nlohmann::json(web_hooks::gFrameMs).dump();
    // Cleared only after the times are in the answer, so each call covers the frames since the one
    // before.
    web_hooks::gFrameMs.clear();
    return web_hooks::gAnswer.c_str();
}
