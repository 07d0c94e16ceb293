/*
 * Turns one course's data into scene objects under a given root: what is seen, what a ball hits,
 * and the tagged triggers. build() first makes a CourseGeometry, which supplies the meshes and the
 * floor heights for the later steps. The spawn point, the hole, the movers and the obstacles other
 * than arcs take their height from the floor beneath them, and use the y in the data where there
 * is no floor. Drawn parts come from visual(), unseen zones from trigger(), and boxes that both
 * show and collide from solidBox().
 */
#include "scenes/CourseBuilder.h"

#include <memory>

#include "courses/CourseData.h"
#include "courses/CourseGeometry.h"
#include "game/GameNames.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "scenes/CourseSurfaces.h"
#include "scenes/Decor.h"
#include "scenes/Looks.h"
#include "scenes/MovingObstacle.h"

namespace hoyo {
namespace {

// Makes a child that is drawn but has no collider. The object is returned so that a caller can add
// one, as the floor and walls do. The position is local to the parent.
GameObject& visual(World& world, GameObject& parent, const std::string& name, MeshHandle mesh, const Material& m,
                   glm::vec3 at = glm::vec3(0.0f)) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.addComponent<MeshFilter>(std::move(mesh));
    o.addComponent<MeshRenderer>(m);
    return o;
}

// Makes a tagged box that is not drawn and does not block. Unlike in visual(), the position is set
// with setPosition(), not relative to the parent; yaw is in degrees.
void trigger(World& world, GameObject& parent, const std::string& name, const std::string& tag, glm::vec3 at,
             glm::vec3 size, float yaw = 0.0f) {
    GameObject& o = world.createObject(name, &parent);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0.0f, yaw, 0.0f});
    auto& box = o.addComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
}

// A type other than sand or rough gets the pale colour, so a new surface type needs its own case
// here.
Material surfaceLook(CourseSurface::Type type) {
    if (type == CourseSurface::Type::Sand) return Looks::named("sand");
    Material m;
    m.color = type == CourseSurface::Type::Rough ? glm::vec4(0.16f, 0.40f, 0.14f, 1.0f)   // dark green
                                                 : glm::vec4(0.70f, 0.85f, 0.96f, 1.0f);  // pale blue-white
    return m;
}

void buildSurfaces(World& world, GameObject& root, const CourseData& course, const CourseGeometry& g) {
    if (course.surfaces.empty()) return;
    // Surface k belongs to mesh k. Both sizes are tested so that a shorter mesh list ends the loop
    // instead of being read past its end.
    for (std::size_t k = 0; k < course.surfaces.size() && k < g.surfaceMeshes().size(); ++k) {
        GameObject& patch = visual(world, root, "Surface " + std::to_string(k + 1),
                                   std::make_shared<MeshData>(g.surfaceMeshes()[k]), surfaceLook(course.surfaces[k].type));
        patch.getComponent<MeshRenderer>()->material.castShadows = false;
        patch.getComponent<MeshRenderer>()->material.ground = true;  // the aim marks draw on it
    }
    // The patches have no colliders. One component on the root gets the data of them all, with the
    // pieces and the ball's radius.
    auto& feel = root.addComponent<CourseSurfaces>();
    feel.surfaces = course.surfaces;
    feel.pieces = course.pieces;
    feel.ballRadius = CourseBuilder::kBallRadius;
}

// A box that collides, part of a tunnel or of a mover's body.
void solidBox(World& world, GameObject& parent, const std::string& name, glm::vec3 size, glm::vec3 at,
              const PhysicMaterial& material, const std::string& colour, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    GameObject& part = world.createObject(name, &parent);
    part.transform().setLocalPosition(at);
    part.transform().setLocalRotation(turn);
    auto& box = part.addComponent<BoxCollider>();
    box.size = size;
    box.material = material;
    part.addComponent<MeshFilter>(Meshes::box(size));
    part.addComponent<MeshRenderer>(Looks::named(colour));
}

constexpr float kTunnelRoof = 0.1f;  // the roof's thickness

void buildObstacles(World& world, GameObject& root, const CourseData& course, const CourseGeometry& g) {
    int k = 0;
    for (const CourseObstacle& o : course.obstacles) {
        GameObject& obstacle = world.createObject("Obstacle " + std::to_string(++k), &root);
        PhysicMaterial material = Looks::cushion();
        // A bounce given in the data wins even for a bumper: one with 0.5 gets 0.5, one without
        // gets 1.0. Other shapes without a value keep the cushion's own bounciness.
        if (o.bounce)
            material.bounciness = *o.bounce;
        else if (o.shape == CourseObstacle::Shape::Bumper)
            material.bounciness = 1.0f;
        // No position is set for an arc, so the vertices from arcWall() must already lie where the
        // wall stands. The same mesh is drawn and collided with.
        if (o.shape == CourseObstacle::Shape::Arc) {
            auto mesh = std::make_shared<MeshData>(CourseGeometry::arcWall(o));
            obstacle.addComponent<MeshFilter>(mesh);
            obstacle.addComponent<MeshRenderer>(Looks::named(o.colour));
            auto& c = obstacle.addComponent<MeshCollider>();
            c.mesh = mesh;
            c.material = material;
            continue;
        }
        float base = g.heightAt({o.position.x, o.position.z}).value_or(o.position.y);
        if (o.shape == CourseObstacle::Shape::Tunnel) {
            // Two side walls and a roof over the inside: nothing across the floor.
            obstacle.transform().setPosition({o.position.x, base, o.position.z});
            obstacle.transform().setEulerAngles({0.0f, o.yaw, 0.0f});
            // w and h are the inside width and height, so the walls stand outside them. With w 0.4
            // and t 0.1 the wall centres are at 0.25 on each side and their inner faces at 0.2.
            const float t = course.wallThickness, w = o.size.x, h = o.size.y, l = o.size.z;
            for (float side : {-1.0f, 1.0f})
                solidBox(world, obstacle, side < 0.0f ? "Left" : "Right", {t, h + kTunnelRoof, l},
                         {side * (w + t) * 0.5f, (h + kTunnelRoof) * 0.5f, 0.0f}, material, o.colour);
            // The roof's underside is at h. It reaches over both walls, which rise to the same
            // top, so no gap is left at the corners.
            solidBox(world, obstacle, "Roof", {w + 2.0f * t, kTunnelRoof, l}, {0.0f, h + kTunnelRoof * 0.5f, 0.0f},
                     material, o.colour);
            continue;
        }
        // The shapes below are centred on their object, so it is raised by half its height to rest
        // on the floor.
        obstacle.transform().setPosition({o.position.x, base + o.size.y * 0.5f, o.position.z});
        obstacle.transform().setEulerAngles({0.0f, o.yaw, 0.0f});
        MeshHandle mesh;
        if (o.shape == CourseObstacle::Shape::Box) {
            mesh = Meshes::box(o.size);
            obstacle.addComponent<BoxCollider>().size = o.size;
        } else {
            // For round shapes size.x is the diameter; size.z is not used.
            mesh = Meshes::cylinder(o.size.x * 0.5f, o.size.y, 24);
            auto& c = obstacle.addComponent<CylinderCollider>();
            c.radius = o.size.x * 0.5f;
            c.height = o.size.y;
        }
        // Asking for the base class finds either the box or the cylinder collider added above.
        obstacle.getComponent<Collider>()->material = material;
        obstacle.addComponent<MeshFilter>(mesh);
        bool bumper = o.shape == CourseObstacle::Shape::Bumper;
        // A bumper is red with a white band round its middle, whatever its colour.
        obstacle.addComponent<MeshRenderer>(Looks::named(bumper ? "red" : o.colour));
        // The band is 0.01 wider in radius, so it shows outside the red body. It has no collider,
        // so the ball still meets the body itself.
        if (bumper)
            visual(world, obstacle, "Band", Meshes::cylinder(o.size.x * 0.5f + 0.01f, o.size.y * 0.3f, 24),
                   Looks::named("white"));
    }
}

void buildMovers(World& world, GameObject& root, const CourseData& course, const CourseGeometry& g) {
    int k = 0;
    for (const CourseMover& m : course.movers) {
        GameObject& object = world.createObject("Mover " + std::to_string(++k), &root);
        auto& drive = object.addComponent<MovingObstacle>();
        drive.mover = m;
        drive.base = g.heightAt({m.position.x, m.position.z}).value_or(m.position.y);
        drive.startTime = world.time().fixedTime();
        drive.ballRadius = CourseBuilder::kBallRadius;
        // Sets the starting pose, so the fields above must be filled first. It comes before the
        // body is added, which therefore starts in the right place.
        drive.pose(0.0);
        auto& body = object.addComponent<Rigidbody>();
        // Kinematic, so hits from the ball do not push the mover off its path.
        body.isKinematic = true;
        body.useGravity = false;
        switch (m.kind) {
            case CourseMover::Kind::Spinner:
            case CourseMover::Kind::Slider:
                solidBox(world, object, "Body", m.size, glm::vec3(0.0f), Looks::cushion(), m.colour);
                break;
            case CourseMover::Kind::Windmill:
                // Blade b points along (sin, cos) of b turns of the hub in its upright plane.
                for (int b = 0; b < m.blades; ++b) {
                    // Four blades stand at 0, 90, 180 and 270 degrees. With no blades the loop
                    // does not run, so the division by zero is never reached.
                    float a = glm::radians(360.0f * static_cast<float>(b) / static_cast<float>(m.blades));
                    glm::vec3 along(std::sin(a), std::cos(a), 0.0f);
                    // The blade's length, size.x, is put on the box's y axis, because turning by
                    // -a about z carries y onto along. Moving it out by half that length puts its
                    // inner end at the hub's centre.
                    solidBox(world, object, "Blade " + std::to_string(b + 1), {m.size.y, m.size.x, m.size.z},
                             along * (m.size.x * 0.5f), Looks::cushion(), m.colour, glm::angleAxis(-a, glm::vec3(0, 0, 1)));
                }
                // The cylinder is made upright and then laid along z, the axis the blades are set
                // around. Its radius is at least 0.03, and it sticks out in front of and behind
                // the blades.
                visual(world, object, "Hub", Meshes::cylinder(std::max(m.size.y, 0.05f) * 0.6f, m.size.z * 1.6f, 16),
                       Looks::named("stone"))
                    .transform()
                    .setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
                break;
            case CourseMover::Kind::Pendulum:
                // The object's origin is the pivot. With length 1.0 and a weight 0.4 high, the rod
                // is 0.8 long, centred at -0.4, and ends at the weight's top. A weight at least
                // twice as high as the length leaves no room for a rod.
                solidBox(world, object, "Weight", m.size, {0.0f, -m.length, 0.0f}, Looks::cushion(), m.colour);
                // The rod is drawn only: it hangs above the weight, out of the ball's way.
                if (m.length > m.size.y * 0.5f)
                    visual(world, object, "Rod", Meshes::cylinder(0.03f, m.length - m.size.y * 0.5f, 8),
                           Looks::named("stone"), {0.0f, -(m.length - m.size.y * 0.5f) * 0.5f, 0.0f});
                break;
        }
    }
}

void buildHole(World& world, GameObject& root, const CourseData& course, const CourseGeometry& g) {
    float top = g.heightAt({course.hole.x, course.hole.z}).value_or(course.hole.y);
    GameObject& final = world.createObject(names::kHoleParent, &root);
    GameObject& piece = world.createObject(names::kHolePiece, &final);
    // The cup trigger, the area and the flag are children with local offsets from this point, so
    // they stay together at floor height.
    piece.transform().setPosition({course.hole.x, top, course.hole.z});

    // The cup's trigger sits below the rim: a ball rolling fast over the cup never
    // reaches it, one that drops in does.
    GameObject& hoyo = world.createObject(names::kHoleObject, &piece);
    hoyo.setTag(names::kTagHoyo);
    // With a height of 0.12 the trigger reaches from 0.02 to 0.14 above the cup's bottom. Its
    // radius is below the cup's, which keeps it off the wall.
    hoyo.transform().setLocalPosition({0.0f, -CourseGeometry::kCupDepth + 0.08f, 0.0f});
    auto& cup = hoyo.addComponent<CylinderCollider>();
    cup.radius = CourseGeometry::kCupRadius * 0.8f;
    cup.height = 0.12f;
    cup.isTrigger = true;

    GameObject& area = world.createObject(names::kHoleArea, &piece);
    area.setTag(names::kTagAreaHoyo);
    // This wider zone runs from 0.3 below the green to 0.5 above it, so it takes in a ball rolling
    // near the hole.
    area.transform().setLocalPosition({0.0f, 0.1f, 0.0f});
    auto& zone = area.addComponent<CylinderCollider>();
    zone.radius = 1.0f;
    zone.height = 0.8f;
    zone.isTrigger = true;

    // The flag, for the eye only: no collider, so it never deflects a ball.
    visual(world, piece, "Pole", Meshes::cylinder(0.02f, 1.4f, 12), Looks::named("white"), {0.0f, 0.7f, 0.0f});
    // The flag starts 0.015 from the pole's centre, inside the pole's radius of 0.02, so the two
    // join. Its top, at 1.38, stays just under the pole's.
    visual(world, piece, "Flag", Meshes::box({0.45f, 0.28f, 0.02f}), Looks::named("red"), {0.24f, 1.24f, 0.0f});
}

}  // namespace

void CourseBuilder::build(World& world, GameObject& root, const CourseData& course) {
    CourseGeometry g(course);
    // Problems are logged but do not stop the build; the course is made from whatever geometry
    // there is.
    for (const std::string& p : g.problems()) Log::warning(str("course of level ", course.level, ": ", p));

    GameObject& spawn = world.createObject(names::kCourseSpawn, &root);
    float ground = g.heightAt({course.spawn.x, course.spawn.z}).value_or(course.spawn.y);
    // The point is for the ball's centre: one radius above the floor, plus a small gap so that it
    // does not start inside the floor.
    spawn.transform().setPosition({course.spawn.x, ground + kBallRadius + 0.005f, course.spawn.z});

    // One mesh serves both drawing and collision, so the ball rolls on exactly what is seen. The
    // cup and the walls are done the same way.
    auto floorMesh = std::make_shared<MeshData>(g.floor());
    GameObject& floor = visual(world, root, names::kCourseFloor, floorMesh, Looks::grass());
    auto& floorCollider = floor.addComponent<MeshCollider>();
    floorCollider.mesh = floorMesh;
    floorCollider.material = Looks::green();

    // The cup is separate from the floor because it has its own look and physics material and is
    // set to be ignored by queries.
    auto cupMesh = std::make_shared<MeshData>(g.cup());
    GameObject& cup = visual(world, root, "CupWall", cupMesh, Looks::named("dark"));
    auto& cupCollider = cup.addComponent<MeshCollider>();
    cupCollider.mesh = cupMesh;
    cupCollider.material = Looks::cupLining();
    cupCollider.ignoreQueries = true;

    auto wallMesh = std::make_shared<MeshData>(g.walls());
    GameObject& walls = visual(world, root, names::kCourseWalls, wallMesh, Looks::wall());
    auto& wallCollider = walls.addComponent<MeshCollider>();
    wallCollider.mesh = wallMesh;
    wallCollider.material = Looks::cushion();
    int k = 0;
    // The walls are one mesh, but each straight run gets its own trigger, because a box can follow
    // only one direction.
    for (const auto& run : g.wallRuns()) {
        glm::vec3 along = run.to - run.from;
        // Measured flat, without the rise: the trigger box is turned but not tilted. Its height is
        // increased by the run's rise instead, so it covers both ends of a sloping wall.
        float length = glm::length(glm::vec2(along.x, along.z));
        // A run lies on the wall's inner line, so the centre is moved outward by half the
        // thickness, then up by half the height.
        glm::vec3 mid = (run.from + run.to) * 0.5f + run.outward * (course.wallThickness * 0.5f);
        mid.y += course.wallHeight * 0.5f;
        // Yaw 0 points along z, hence x before z. A run from (0,0,0) to (2,0,0) gives 90 degrees
        // and turns the box's long z side onto x.
        float yaw = glm::degrees(std::atan2(along.x, along.z));
        // The trigger reaches a little inside, so the ball touches it as it meets the wall.
        trigger(world, walls, "Borde " + std::to_string(++k), names::kTagBorde, mid,
                {course.wallThickness + 0.08f, course.wallHeight + std::abs(run.to.y - run.from.y) + 0.1f, length},
                yaw);
    }

    buildObstacles(world, root, course, g);

    k = 0;
    for (const CourseWater& w : course.water) {
        glm::vec2 size = w.max - w.min;
        glm::vec2 centre = (w.min + w.max) * 0.5f;
        // The plane gets four divisions per unit and at least one: 2.5 gives 10, while 0.1 would
        // round down to none.
        GameObject& water = visual(world, root, names::kCourseWaterPrefix + std::to_string(++k),
                                   Meshes::plane(size.x, size.y, std::max(1, static_cast<int>(size.x * 4)),
                                                 std::max(1, static_cast<int>(size.y * 4))),
                                   Looks::water(), {centre.x, w.y, centre.y});
        water.setTag(names::kTagOcean);
        auto& box = water.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {size.x, 1.0f, size.y};
        // The box is 1.0 high and reaches from 0.98 below the water to 0.02 above it, so a ball
        // touches it right at the surface.
        box.center = {0.0f, -0.5f + 0.02f, 0.0f};
    }

    // Below everything: a ball that leaves the course is put back where it was shot from.
    glm::vec3 lo(1e9f), hi(-1e9f);
    // lo and hi start the wrong way round, so the first vertex sets both.
    for (const glm::vec3& p : g.floor().positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec3 centre = (lo + hi) * 0.5f;
    // The slab's top is 1.5 below the lowest floor, out of reach of a ball still on the course,
    // and it extends 30 past the floor on each side. It has the same tag as the water, so code
    // that goes by the tag treats both alike.
    trigger(world, root, "OutOfBounds", names::kTagOcean, {centre.x, g.lowestFloor() - 2.5f, centre.z},
            {hi.x - lo.x + 60.0f, 2.0f, hi.z - lo.z + 60.0f});

    buildSurfaces(world, root, course, g);
    buildMovers(world, root, course, g);
    // The parent object exists only when there is decor, so a search for its name can find
    // nothing.
    if (!course.decor.empty()) {
        GameObject& decor = world.createObject(names::kCourseDecor, &root);
        for (const CourseDecor& d : course.decor) buildDecor(world, decor, d.kind, d.position, d.size, d.yaw);
    }
    buildHole(world, root, course, g);
}

}  // namespace hoyo
