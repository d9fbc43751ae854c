#pragma once
// One component of type T per process: the first one found in the scene, or one made on first use on its
// own object, "(singleton) T", which survives scene loads.
//
//   class LoadingController : public Singleton<LoadingController> { ... };
//   LoadingController::Instance()->loadingAmount += 0.1f;
#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace rf {

template <class T>
class Singleton : public Component {
  public:
    /// The one instance, found or made. Never null while a runtime runs.
    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        if (_instance) return _instance.Get();
        if (T* found = CurrentScene().template FindObjectOfType<T>(true)) {
            _instance = found;
            return found;
        }
        GameObject* object = CurrentScene().CreateObject("(singleton) " + TypeName());
        T* made = object->AddComponent<T>();
        _instance = made;
        DontDestroyOnLoad(object);
        return made;
    }
    /// The instance if there is one, without making it (for code that only reports to it).
    static T* Existing() {
        std::lock_guard<std::mutex> guard(_lock);
        return _instance.Get();
    }

    static inline bool applicationIsQuitting = false;

    void OnDestroy() override {
        CancelInvokes();
        StopAllRoutines();
        applicationIsQuitting = true;
        std::lock_guard<std::mutex> guard(_lock);
        if (_instance.Get() == static_cast<T*>(this)) _instance.Reset();
    }

  protected:
    /// Claims the instance when none is set yet (a scene copy created before anyone asked).
    void ClaimInstance() {
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) _instance = static_cast<T*>(this);
    }

  private:
    static std::string TypeName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        // The class name alone, without its namespaces.
        if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
        return name;
    }

    static inline Ref<T> _instance;
    static inline std::mutex _lock;
};

}  // namespace rf
