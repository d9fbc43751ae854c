/*
 * Plays the clip at the main camera on every enable, or at a default position without a camera.
 */
#include "screens/PlaySoundScript.h"

#include "engine/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"

namespace rf {

void PlaySoundScript::OnEnable() {
    if (!soundClip) return;
    Camera* cam = Camera::main();
    AudioSource::PlayClipAtPoint(soundClip, cam ? cam->transform().position() : Vec3{});
}

}  // namespace rf
