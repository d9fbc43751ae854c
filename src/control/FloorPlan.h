#pragma once
// The walkable floors of a map seen from the side, and which floor a stickman can get to from which: walk
// off an edge onto a floor below, jump up onto a floor within a double jump, or climb a face by jumping off
// it again and again. A computer opponent asks it the first move on the way to a weapon or a stickman on
// another floor, and whether there is a way at all.
//
// Floors are the tops of the map's fixed boxes (y up, z along the play), cut where another box leaves no
// headroom. All of it is plain data, so it is built and checked without a physics world.
#include <limits>
#include <vector>

namespace rf {

class Scene;

class FloorPlan {
  public:
    /// A fixed box of the map, as the play plane sees it (world units).
    struct Box {
        float bottom = 0, top = 0, z0 = 0, z1 = 0;
        /// The lowest point of the top face, below `top` only for a turned box (a ramp); NaN: level.
        float low = std::numeric_limits<float>::quiet_NaN();
    };
    /// A stretch of walkable top.
    struct Floor {
        float top = 0, z0 = 0, z1 = 0;
        /// The low end of a ramp's top (top for a level floor): a stickman there stands on this floor.
        float low = 0;
        /// The top of an outer boundary wall (narrow, at an end of the map): out of the fight, so no way
        /// leads onto it, only off it.
        bool outerWall = false;
    };
    enum class Kind {
        Straight,     ///< same floor, or a point the plan does not know: walk straight at it
        Jump,         ///< go to the launch point, then jump towards the next floor
        Climb,        ///< walk into the face ahead and keep jumping off it
        Drop,         ///< walk off the edge
        Unreachable,  ///< no way from here
    };
    /// The first move on the way from one point to another.
    struct Way {
        Kind kind = Kind::Straight;
        /// -1 or +1 along z: where to walk this frame (0 for Unreachable).
        int direction = 0;
        /// Jump now (the launch point is reached).
        bool jumpNow = false;
        /// The floor this move leads onto (-1 for Straight and Unreachable).
        int next = -1;
    };

    /// Builds the plan from boxes; an empty list gives an empty plan, on which every way is Straight.
    void Build(const std::vector<Box>& boxes);
    /// The boxes of the scene's fixed colliders tagged "Ground" (loose crates and bodies move, so they are
    /// left out).
    static std::vector<Box> SceneBoxes(const Scene& scene);

    bool Empty() const { return floors.empty(); }
    const std::vector<Floor>& Floors() const { return floors; }
    /// The ends of the map along z: the lowest z0 and the highest z1 of its floors (0 when empty).
    float MinZ() const { return minZ; }
    float MaxZ() const { return maxZ; }
    /// The same ends short of the outer walls: the faces of the walls that stand at the ends (MinZ and
    /// MaxZ where no wall stands).
    float InnerMinZ() const { return innerMinZ; }
    float InnerMaxZ() const { return innerMaxZ; }
    /// The outer wall whose top the feet at (y, z) stand on (or lie or hop on), -1 when none.
    int OuterWallAt(float y, float z) const;
    /// The floor under a point (feet or a lying weapon): the highest top at most a little above it whose
    /// stretch holds its z; -1 when it is over nothing.
    int FloorAt(float y, float z) const;
    /// The first move from feet point (fromY, fromZ) towards (toY, toZ).
    Way Route(float fromY, float fromZ, float toY, float toZ) const;
    /// Whether some way leads from the one point's floor to the other's (points over nothing count as
    /// reachable: the plan cannot tell).
    bool Reachable(float fromY, float fromZ, float toY, float toZ) const;

  private:
    /// One move from a floor onto another: its kind and, for a climb, the side of the face (-1 or +1).
    struct Edge {
        Kind kind = Kind::Unreachable;
        int side = 0;
    };
    /// The move from floor a onto floor b, for a stickman with its feet at (y, z) on a, bound for goalZ.
    Way Move(int a, int b, const Edge& edge, float y, float z, float goalZ) const;
    /// The launch point on a for a jump or drop onto b whose way up or down is clear, on the shortest walk
    /// from z to goalZ.
    bool LaunchFor(int a, int b, Kind kind, float z, float goalZ, float& launch, int& direction) const;
    /// How floor b can be reached from floor a in one move (Unreachable when it cannot).
    Edge Link(int a, int b) const;
    /// A face at one end of a (side +1: its z1 end) that a stickman can climb by jumping off it, up to
    /// b's height; b is the face's top or a floor hung within a hop of it over a.
    bool Climbable(const Floor& a, const Floor& b, int side) const;
    /// No box reaches into the rectangle (z0..z1, y0..y1) of the play plane.
    bool Clear(float z0, float z1, float y0, float y1) const;

    bool built = false;
    std::vector<Box> boxes;
    std::vector<Floor> floors;
    float minZ = 0, maxZ = 0, innerMinZ = 0, innerMaxZ = 0;
    /// next[a * n + b]: the first floor on a shortest way from a to b, -1 when none.
    std::vector<int> next;
    std::vector<Edge> link;  // link[a * n + b]: the move from a onto b
};

}  // namespace rf
