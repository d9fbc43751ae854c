#pragma once
// Keeps one line renderer's points on a chain of body parts, flattened onto the play plane.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class LineRenderer;

class PartRenderer : public Component {
  public:
    /// The points of the line, in order.
    std::vector<Ref<Transform>> transforms;
    /// The line renderer on this object, found before the first frame.
    Ref<LineRenderer> line;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    /// Copies the parts' positions into the line. The line asks for it whenever its points are drawn or
    /// read, so frames nobody draws cost nothing.
    void Refresh();
};

}  // namespace rf
