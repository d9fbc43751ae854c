#pragma once
// The clocks of the frame loop. Game code reads them through Time::Get().
namespace rf {

struct Time {
    float deltaTime = 0;           ///< scaled frame time in seconds; reads fixedDeltaTime inside FixedUpdate
    float unscaledDeltaTime = 0;   ///< frame time before the time scale
    float fixedDeltaTime = 0.02f;  ///< physics step length; a change acts from the next step
    float timeScale = 1;           ///< 0 pauses game time and physics
    float time = 0;                ///< game time since start, scaled
    float fixedTime = 0;           ///< game time of the last physics step
    float unscaledTime = 0;        ///< time since start, unscaled
    float realtimeSinceStartup = 0;        ///< wall time (fixed steps in headless runs)
    float maximumDeltaTime = 1.0f / 3.0f;  ///< largest frame time fed to the physics accumulator
    /// Fixed steps one frame runs at most; past it the rest of the frame's game time is dropped, so a tiny
    /// step makes the game fall behind real time instead of hanging the frame.
    int maximumStepsPerFrame = 100;
    float minTimeScale = 0, maxTimeScale = 100;
    int frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedUpdate = false;

    static Time& Get();
    void SetTimeScale(float scale);
};

}  // namespace rf
