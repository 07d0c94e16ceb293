/*
 * Builds pieces of decoration, from trees to a lighthouse, out of a few simple meshes. buildDecor
 * makes a root that carries place, yaw and size, finds the kind in table() and gives its draw
 * function a Kit, through which the parts are added as children in the piece's own units. Meshes
 * are made at first use and kept in function statics, so later pieces share them. Variation comes
 * from a number hashed from the position, not from a random generator, so a piece keeps its look
 * from run to run.
 */
#include "scenes/Decor.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "scenes/Looks.h"

namespace hoyo {
namespace {

// Unit shapes shared by every piece of decoration: renderers sharing a mesh draw as one
// batch, so a scenery of a few hundred trees stays a handful of draws.
const MeshHandle& unitBox() {
    static const MeshHandle mesh = Meshes::box(glm::vec3(1.0f));
    return mesh;
}
const MeshHandle& unitCylinder() {  // radius 0.5, height 1, centred
    static const MeshHandle mesh = Meshes::cylinder(0.5f, 1.0f, 14);
    return mesh;
}
// Spheres of radius 0.5 are drawn with fewer facets where that cannot show: a stand-in
// with n segments is drawn below the height at which its outline strays a pixel from the
// round (an n-gon strays (1 - cos(pi / n)) / 2 of its width).
float roundBelowPixels(int segments) { return 2.0f / (1.0f - std::cos(3.14159265f / static_cast<float>(segments))); }
// The last count must be the segment count of the coarser mesh, since that is the outline whose
// error has to stay under a pixel.
MeshHandle sphereWithStandIn(int segments, int rings, int coarserSegments, MeshHandle coarser) {
    return Meshes::withCoarser(Meshes::sphere(0.5f, segments, rings), std::move(coarser), roundBelowPixels(coarserSegments));
}
// Small parts (blooms, berries, knobs) need few triangles: a scenery draws hundreds.
const MeshHandle& smallSphere() {
    static const MeshHandle mesh = sphereWithStandIn(7, 5, 5, Meshes::sphere(0.5f, 5, 3));
    return mesh;
}
const MeshHandle& unitSphere() {
    static const MeshHandle mesh = sphereWithStandIn(14, 9, 10, sphereWithStandIn(10, 7, 7, smallSphere()));
    return mesh;
}
const MeshHandle& stick() {  // a thin cylinder: radius 0.5, height 1, centred, six sides
    static const MeshHandle mesh = Meshes::cylinder(0.5f, 1.0f, 6);
    return mesh;
}
const MeshHandle& lumpSphere() {  // few facets: reads as stone
    static const MeshHandle mesh = Meshes::sphere(0.5f, 7, 5);
    return mesh;
}

// Only the side that outward points to matters, not its length: the winding is swapped when the
// triangle faces the other way, so callers may give corners in either order.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The cross product is twice the area long, so triangles under about 5e-7 square units are
    // left out. Their vertices stay in the mesh, unused.
    if (glm::dot(n, n) < 1e-12f) return;
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Each call appends a new vertex, even at a position already present, so that neighbouring faces
// can keep different normals. The normal must not be zero, because it is normalized here.
std::uint32_t vertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv = glm::vec2(0.0f)) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// A frustum standing on y = 0, radius 0.5 at the base and 0.5 * top at y = 1 (a cone for
// top 0), closed at both ends.
MeshHandle taper(float top, int segments) {
    // The key compares top exactly, so a kind should pass the same literal each time to share a
    // mesh. The map has no lock, which ties the building of decoration to one thread at a time.
    static std::map<std::pair<float, int>, MeshHandle> cache;
    MeshHandle& slot = cache[{top, segments}];
    if (slot) return slot;
    MeshData m;
    const float rb = 0.5f, rt = 0.5f * top;
    for (int k = 0; k < segments; ++k) {
        float a0 = 6.2831853f * static_cast<float>(k) / static_cast<float>(segments);
        float a1 = 6.2831853f * static_cast<float>(k + 1) / static_cast<float>(segments);
        glm::vec3 d0(std::sin(a0), 0.0f, std::cos(a0)), d1(std::sin(a1), 0.0f, std::cos(a1));
        // Faceted sides: each face keeps its own normal, which reads well at low counts.
        glm::vec3 mid = glm::normalize(d0 + d1);
        // The side leans in by rb - rt over a height of 1, and the normal tips up by the same
        // slope: for a cone, 0.5 up for 1 outwards, or about 0.447 and 0.894 once normalized.
        glm::vec3 n = glm::normalize(mid * 1.0f + glm::vec3(0.0f, rb - rt, 0.0f));
        std::uint32_t b0 = vertex(m, d0 * rb, n), b1 = vertex(m, d1 * rb, n);
        std::uint32_t t0 = vertex(m, d0 * rt + glm::vec3(0, 1, 0), n), t1 = vertex(m, d1 * rt + glm::vec3(0, 1, 0), n);
        // For a cone t0 and t1 are both the apex, so this one triangle covers the face and the
        // second is needed only when there is a top edge.
        addTriangle(m, b0, b1, t1, n);
        if (rt > 0.0f) addTriangle(m, b0, t1, t0, n);
        std::uint32_t c = vertex(m, glm::vec3(0.0f), {0, -1, 0});
        addTriangle(m, c, vertex(m, d0 * rb, {0, -1, 0}), vertex(m, d1 * rb, {0, -1, 0}), {0, -1, 0});
        if (rt > 0.0f) {
            std::uint32_t ct = vertex(m, {0, 1, 0}, {0, 1, 0});
            addTriangle(m, ct, vertex(m, d0 * rt + glm::vec3(0, 1, 0), {0, 1, 0}),
                        vertex(m, d1 * rt + glm::vec3(0, 1, 0), {0, 1, 0}), {0, 1, 0});
        }
    }
    // This holds for a cone too: its sides meet at the apex, so there is no lid to add.
    m.closed = true;
    slot = std::make_shared<const MeshData>(std::move(m));
    return slot;
}

// One slice of a parasol's canopy: a shallow cone sector of radius 1 rising 0.35 to its
// tip, drawn from above and below.
const MeshHandle& canopySlice(int slices) {
    // The slice spans one step of the circle, 45 degrees for 8 slices, and the caller turns a copy
    // of it for each step. Meshes are kept per slice count.
    static std::map<int, MeshHandle> cache;
    MeshHandle& slot = cache[slices];
    if (slot) return slot;
    MeshData m;
    const float a = 6.2831853f / static_cast<float>(slices);
    glm::vec3 tip(0.0f, 0.35f, 0.0f), p0(0.0f, 0.0f, 1.0f), p1(std::sin(a), 0.0f, std::cos(a));
    glm::vec3 up = glm::normalize(glm::cross(p1 - tip, p0 - tip));
    if (up.y < 0.0f) up = -up;
    addTriangle(m, vertex(m, tip, up), vertex(m, p0, up), vertex(m, p1, up), up);
    // The underside has its own vertices, because its normals point the opposite way.
    addTriangle(m, vertex(m, tip, -up), vertex(m, p0, -up), vertex(m, p1, -up), -up);
    slot = std::make_shared<const MeshData>(std::move(m));
    return slot;
}

// A boat's hull seen from above, bow towards +z.
const MeshHandle& hull() {
    static const MeshHandle mesh =
        Meshes::extrude({{-0.45f, -1.0f}, {0.45f, -1.0f}, {0.55f, 0.2f}, {0.3f, 0.8f}, {0.0f, 1.1f}, {-0.3f, 0.8f},
                         {-0.55f, 0.2f}},
                        1.0f);
    return mesh;
}

Material paint(glm::vec3 rgb) {
    Material m;
    m.color = glm::vec4(rgb, 1.0f);
    return m;
}

// A light that glows whatever the sun does (the lighthouse's lamp).
Material glow(glm::vec3 rgb) {
    Material m = paint(rgb);
    m.lit = false;
    m.castShadows = false;
    return m;
}

// A small stable number from where a piece stands, so neighbours differ in colour but
// a course looks the same every time.
unsigned variant(glm::vec3 at) {
    // Positions are cut into quarter units, so pieces within the same quarter on all axes get the
    // same number. The cast goes through int because turning a negative float straight into
    // unsigned is undefined; -0.1 becomes -1 and is masked to 65535.
    auto q = [](float v) { return static_cast<unsigned>(static_cast<int>(std::floor(v * 4.0f)) & 0xffff); };
    unsigned h = q(at.x) * 73856093u ^ q(at.z) * 19349663u ^ q(at.y) * 83492791u;
    // The product is shifted last, as * binds tighter than >>. Unsigned overflow wraps by
    // definition, and 25 bits remain for pick() and jitter().
    return (h ^ (h >> 13)) * 2654435761u >> 7;
}

// Builds parts under one decoration's root, in its own units (size and yaw are on the root).
class Kit {
public:
    // Keeps references to the world and root, so both must outlive the kit; buildDecor uses it as
    // a local for one draw call.
    Kit(World& world, GameObject& root, unsigned variant) : world_(world), root_(root), variant_(variant) {}

    GameObject& add(const char* name, const MeshHandle& mesh, const Material& m, glm::vec3 at,
                    glm::vec3 scale = glm::vec3(1.0f), glm::vec3 euler = glm::vec3(0.0f), GameObject* under = nullptr) {
        GameObject& o = world_.createObject(name, under ? under : &root_);
        o.transform().setLocalPosition(at);
        o.transform().setLocalEulerAngles(euler);
        o.transform().setLocalScale(scale);
        o.addComponent<MeshFilter>(mesh);
        o.addComponent<MeshRenderer>(m);
        return o;
    }
    // A pivot without a mesh. It leaves the scale alone, so parts placed under it keep the piece's
    // units, whereas a part made with add() would stretch its children.
    GameObject& group(const char* name, glm::vec3 at, glm::vec3 euler = glm::vec3(0.0f), GameObject* under = nullptr) {
        GameObject& o = world_.createObject(name, under ? under : &root_);
        o.transform().setLocalPosition(at);
        o.transform().setLocalEulerAngles(euler);
        return o;
    }
    // A cylinder standing on `base` (the unit one is centred).
    GameObject& post(const char* name, const Material& m, glm::vec3 base, float diameter, float height,
                     GameObject* under = nullptr) {
        // A post 1.4 high with its base at 0 is therefore centred at 0.7.
        return add(name, unitCylinder(), m, base + glm::vec3(0.0f, height * 0.5f, 0.0f),
                   {diameter, height, diameter}, glm::vec3(0.0f), under);
    }
    // Each salt starts three bits further up: pick(4, 1) uses bits 3 and 4 and then flips the
    // lower one. Equal arguments give equal answers within a piece, and count must not be zero.
    unsigned pick(unsigned count, unsigned salt = 0) const { return ((variant_ >> (salt * 3)) ^ salt) % count; }
    float jitter(unsigned salt, float spread) const {
        // Takes one byte of the product and maps 0..255 onto -spread..spread. With a spread of
        // 0.15, byte 51 gives (0.2 - 0.5) * 2 * 0.15 = -0.09. Repeated calls with the same salt
        // return the same value.
        return (static_cast<float>((variant_ * (salt * 2u + 1u)) >> 20 & 0xff) / 255.0f - 0.5f) * 2.0f * spread;
    }

private:
    World& world_;
    GameObject& root_;
    unsigned variant_;
};

// The largest crown reaches from 1.15 to 2.55 and so hides the trunk's top at 1.4. Only the first
// two crowns follow the lean, which changes the outline from tree to tree.
void tree(Kit& k) {
    k.post("Trunk", Looks::named("trunk"), {0, 0, 0}, 0.24f, 1.4f);
    const glm::vec3 greens[] = {{0.22f, 0.55f, 0.22f}, {0.30f, 0.64f, 0.26f}, {0.16f, 0.44f, 0.18f}};
    float lean = k.jitter(1, 0.15f);
    k.add("Crown", unitSphere(), paint(greens[0]), {lean, 1.85f, 0.0f}, glm::vec3(1.55f, 1.4f, 1.55f));
    k.add("Crown", unitSphere(), paint(greens[1]), {0.45f + lean, 1.65f, 0.25f}, glm::vec3(1.05f));
    k.add("Crown", unitSphere(), paint(greens[2]), {-0.45f, 1.55f, -0.2f}, glm::vec3(1.0f));
    k.add("Crown", unitSphere(), paint(greens[1]), {0.05f, 2.4f, -0.1f}, glm::vec3(0.9f));
}

// Tiers are placed by their base and overlap: 0.5 to 1.8, 1.25 to 2.35 and 1.95 to 3.05. A
// nine-sided cone repeats every 40 degrees, so the 20 degree turn sets the middle tier's corners
// over the faces of the others.
void pine(Kit& k) {
    k.post("Trunk", Looks::named("trunk"), {0, 0, 0}, 0.2f, 0.8f);
    Material needles = paint({0.12f, 0.38f, 0.22f}), tips = paint({0.16f, 0.46f, 0.26f});
    k.add("Tier", taper(0.0f, 9), needles, {0, 0.5f, 0}, {1.7f, 1.3f, 1.7f});
    k.add("Tier", taper(0.0f, 9), tips, {0, 1.25f, 0}, {1.3f, 1.1f, 1.3f}, {0, 20, 0});
    k.add("Tier", taper(0.0f, 9), needles, {0, 1.95f, 0}, {0.9f, 1.1f, 0.9f}, {0, 40, 0});
}

void bush(Kit& k) {
    k.add("Leaves", unitSphere(), paint({0.22f, 0.50f, 0.20f}), {0, 0.3f, 0}, {1.1f, 0.8f, 1.0f});
    k.add("Leaves", unitSphere(), paint({0.30f, 0.60f, 0.24f}), {0.45f, 0.25f, 0.2f}, {0.75f, 0.6f, 0.75f});
    k.add("Leaves", unitSphere(), paint({0.18f, 0.44f, 0.18f}), {-0.42f, 0.22f, -0.12f}, {0.7f, 0.55f, 0.7f});
    // Bushes with an even variant bear berries. Steps of 1.7 radians, about 97 degrees, spread the
    // four around the bush.
    if (k.pick(2) == 0)
        for (int i = 0; i < 4; ++i)
            k.add("Berry", smallSphere(), Looks::named("red"),
                  {0.5f * std::sin(i * 1.7f), 0.45f + 0.08f * static_cast<float>(i % 2), 0.45f * std::cos(i * 1.7f)},
                  glm::vec3(0.09f));
}

// The stones are centred near the ground with their lower parts below it: the big one is 0.75 high
// around 0.18, so it reaches about 0.2 down and shows no gap on uneven ground.
void rock(Kit& k) {
    Material stone = paint({0.56f, 0.54f, 0.52f}), dark = paint({0.46f, 0.45f, 0.44f});
    k.add("Stone", lumpSphere(), stone, {0, 0.18f, 0}, {1.3f, 0.75f, 1.0f}, {0, 0, 8});
    k.add("Stone", lumpSphere(), dark, {0.65f, 0.1f, 0.35f}, {0.55f, 0.4f, 0.5f}, {10, 30, 0});
    k.add("Stone", lumpSphere(), stone, {-0.55f, 0.06f, -0.35f}, {0.35f, 0.25f, 0.3f}, {0, 60, 0});
}

void flowers(Kit& k) {
    const glm::vec3 petals[] = {{0.95f, 0.30f, 0.35f}, {0.98f, 0.85f, 0.25f}, {0.97f, 0.97f, 0.95f}, {0.75f, 0.45f, 0.90f}};
    k.add("Leaves", unitSphere(), paint({0.18f, 0.40f, 0.16f}), {0, 0.05f, 0}, {0.8f, 0.16f, 0.65f});
    for (int i = 0; i < 7; ++i) {
        // Steps of 2.4 radians, about 137 degrees, with a growing radius make a spiral from 0.1 to
        // 0.4, so that blooms do not line up.
        float a = static_cast<float>(i) * 2.4f, r = 0.1f + 0.05f * static_cast<float>(i);
        glm::vec3 base(r * std::sin(a), 0.0f, r * std::cos(a));
        float h = 0.16f + 0.04f * static_cast<float>(i % 3);
        // pick(4) is the same for the whole bed and only shifts where the palette starts: with 3,
        // the blooms take colours 3, 0, 1, 2, 3, 0, 1.
        k.add("Bloom", smallSphere(), paint(petals[(static_cast<unsigned>(i) + k.pick(4)) % 4]),
              base + glm::vec3(0, h, 0), {0.17f, 0.1f, 0.17f});
    }
}

void reeds(Kit& k) {
    Material stalk = paint({0.45f, 0.60f, 0.28f}), head = paint({0.42f, 0.26f, 0.14f});
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 2.3f, r = 0.08f + 0.045f * static_cast<float>(i);
        // Multiplying by 5 before the remainder shuffles the heights: 1.0, 1.5, 1.4, 1.3, 1.2,
        // 1.1, 1.0, 1.5.
        float h = 1.0f + 0.1f * static_cast<float>((i * 5) % 6);
        // The tilt sits on a group at the foot of the reed, so stalk and head lean as one.
        GameObject& stem = k.group("Reed", {r * std::sin(a), 0.0f, r * std::cos(a)},
                                   {6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a)});
        k.add("Stalk", stick(), stalk, {0, h * 0.5f, 0}, {0.035f, h, 0.035f}, glm::vec3(0.0f), &stem);
        // The head is 0.22 long, so adding half of that puts its lower end at 0.78 of the stalk's
        // height.
        if (i % 2 == 0) k.add("Head", stick(), head, {0, h * 0.78f + 0.11f, 0}, {0.075f, 0.22f, 0.075f}, glm::vec3(0.0f), &stem);
    }
}

// The pads lie between 0.035 and 0.065 above the root, so a root at the water's height keeps them
// just clear of the surface.
void lilypads(Kit& k) {
    Material pad = paint({0.24f, 0.55f, 0.22f}), light = paint({0.34f, 0.64f, 0.28f});
    k.add("Pad", unitCylinder(), pad, {0, 0.05f, 0}, {0.9f, 0.03f, 0.9f});
    k.add("Pad", unitCylinder(), light, {0.75f, 0.05f, 0.35f}, {0.6f, 0.03f, 0.6f});
    k.add("Pad", unitCylinder(), pad, {-0.5f, 0.05f, 0.7f}, {0.5f, 0.03f, 0.5f});
    k.add("Pad", unitCylinder(), light, {0.2f, 0.05f, -0.8f}, {0.45f, 0.03f, 0.45f});
    k.add("Petals", unitSphere(), paint({0.98f, 0.62f, 0.78f}), {0.05f, 0.12f, 0.05f}, {0.26f, 0.14f, 0.26f});
    k.add("Heart", smallSphere(), paint({0.99f, 0.88f, 0.30f}), {0.05f, 0.18f, 0.05f}, glm::vec3(0.09f));
}

// A landing stage: a deck of planks on posts, running along +z from where it stands.
void jetty(Kit& k) {
    // Planks 0.44 deep at steps of 0.5 leave gaps of 0.06, and the deck ends at z 4.47. Posts run
    // from -1 to 0.5, through the deck whose top is at 0.355, so the root belongs at the water and
    // not on its bed.
    Material plank = paint({0.66f, 0.47f, 0.28f}), dark = paint({0.48f, 0.33f, 0.20f});
    for (int i = 0; i < 9; ++i)
        k.add("Plank", unitBox(), i % 3 == 1 ? dark : plank, {0, 0.32f, 0.25f + 0.5f * static_cast<float>(i)},
              {1.4f, 0.07f, 0.44f});
    for (float z : {0.2f, 2.25f, 4.3f})
        for (float x : {-0.62f, 0.62f}) k.post("Post", dark, {x, -1.0f, z}, 0.14f, 1.5f);
}

// Keel and hull share one outline; the slightly larger scale of the hull lets it stand out past
// the keel as a rim.
void boat(Kit& k) {
    k.add("Keel", hull(), paint({0.80f, 0.22f, 0.18f}), {0, -0.12f, 0}, {1.0f, 0.18f, 1.0f});
    k.add("Hull", hull(), Looks::named("white"), {0, 0.06f, 0}, {1.04f, 0.2f, 1.04f});
    k.add("Seat", unitBox(), paint({0.62f, 0.44f, 0.26f}), {0, 0.3f, -0.1f}, {0.95f, 0.06f, 0.3f});
    k.add("Oar", unitBox(), paint({0.62f, 0.44f, 0.26f}), {0.3f, 0.32f, 0.2f}, {0.08f, 0.04f, 1.5f}, {0, 12, 0});
}

void cactus(Kit& k) {
    Material green = Looks::named("cactus"), rib = paint({0.24f, 0.50f, 0.26f});
    k.post("Stem", green, {0, 0, 0}, 0.44f, 2.0f);
    k.add("Top", unitSphere(), green, {0, 2.0f, 0}, glm::vec3(0.44f));
    for (float side : {1.0f, -1.0f}) {
        float y = side > 0 ? 0.9f : 1.25f, rise = side > 0 ? 0.75f : 0.55f;
        // Turned on its side, the cylinder runs from 0.13 to 0.63 along x, starting inside the
        // stem of radius 0.22. The sphere after it has the same diameter and closes the corner
        // where the arm turns up.
        k.add("Elbow", unitCylinder(), rib, {side * 0.38f, y, 0}, {0.26f, 0.5f, 0.26f}, {0, 0, 90});
        k.add("Elbow", unitSphere(), rib, {side * 0.62f, y, 0}, glm::vec3(0.26f));
        k.post("Arm", green, {side * 0.62f, y, 0}, 0.26f, rise);
        k.add("Tip", unitSphere(), green, {side * 0.62f, y + rise, 0}, glm::vec3(0.26f));
    }
    if (k.pick(3) == 0) k.add("Bloom", unitSphere(), paint({0.98f, 0.45f, 0.60f}), {0, 2.2f, 0}, glm::vec3(0.16f));
}

// A long soft hump of sand, half under the ground.
void dune(Kit& k) {
    Material sand = paint({0.93f, 0.78f, 0.52f}), shade = paint({0.88f, 0.70f, 0.45f});
    // The crest lies at -0.3 + 0.9 = 0.6, and the rest of the ellipsoid is under the ground.
    k.add("Dune", unitSphere(), sand, {0, -0.3f, 0}, {7.0f, 1.8f, 3.6f});
    k.add("Dune", unitSphere(), shade, {2.6f, -0.25f, 1.0f}, {4.0f, 1.2f, 2.4f}, {0, 25, 0});
}

// A flat-topped butte of layered red rock.
void mesa(Kit& k) {
    // The layers stand on one another at 0, 1.2, 2.9 and 4.0, so a change of one height moves
    // those above it. Each starts about as wide as the last one ends: the scree narrows to 7.0 *
    // 0.75 = 5.25 and the next layer is 5.3 wide.
    const glm::vec3 bands[] = {{0.74f, 0.40f, 0.25f}, {0.82f, 0.52f, 0.32f}, {0.70f, 0.36f, 0.22f}, {0.86f, 0.60f, 0.40f}};
    k.add("Scree", taper(0.75f, 8), paint(bands[0]), {0, 0, 0}, {7.0f, 1.2f, 5.8f});
    k.add("Layer", taper(0.92f, 8), paint(bands[1]), {0, 1.2f, 0}, {5.3f, 1.7f, 4.4f}, {0, 12, 0});
    k.add("Layer", taper(0.95f, 8), paint(bands[2]), {0, 2.9f, 0}, {4.9f, 1.1f, 4.1f}, {0, 4, 0});
    k.add("Cap", taper(0.9f, 8), paint(bands[3]), {0, 4.0f, 0}, {4.7f, 0.45f, 3.9f}, {0, 9, 0});
}

void palm(Kit& k) {
    Material bark = paint({0.58f, 0.42f, 0.26f}), ring = paint({0.48f, 0.34f, 0.20f});
    // The trunk bends along +x in segments, each a little more.
    glm::vec3 p(0.0f);
    float tilt = 0.0f;
    const int segments = 6;
    for (int i = 0; i < segments; ++i) {
        float d = 0.32f - 0.025f * static_cast<float>(i), len = 0.55f;
        // The jitter is the same at each pass, so a palm bends evenly, by 2.5 to 5.5 degrees a
        // segment. Without jitter the sixth segment stands at 24 degrees.
        tilt += 4.0f + k.jitter(2, 1.5f);
        glm::vec3 axis(std::sin(glm::radians(tilt)), std::cos(glm::radians(tilt)), 0.0f);
        // The turn of -tilt about z lines the cylinder up with axis. Its extra 0.04 of length
        // overlaps the neighbours and covers the wedge that opens at each bend.
        k.add("Trunk", unitCylinder(), i % 2 ? ring : bark, p + axis * (len * 0.5f), {d, len + 0.04f, d},
              {0, 0, -tilt});
        // After the loop p is the top of the trunk, where fronds and coconuts are attached.
        p += axis * len;
    }
    const glm::vec3 fronds[] = {{0.22f, 0.58f, 0.22f}, {0.30f, 0.66f, 0.24f}};
    for (int f = 0; f < 7; ++f) {
        // Seven steps of 51.4 degrees close the circle. The bends are nested: the inner leaf
        // droops 12 degrees and the outer one 32 more, 44 in all, hinged at 1.05, just inside the
        // inner leaf's end at 1.1.
        GameObject& pivot = k.group("Frond", p, {0, 51.4f * static_cast<float>(f) + 10.0f, 0});
        Material m = paint(fronds[f % 2]);
        GameObject& inner = k.group("Inner", {0, 0, 0}, {0, 0, -12}, &pivot);
        k.add("Leaf", unitBox(), m, {0.55f, 0, 0}, {1.1f, 0.04f, 0.42f}, glm::vec3(0.0f), &inner);
        GameObject& outer = k.group("Outer", {1.05f, 0, 0}, {0, 0, -32}, &inner);
        k.add("Leaf", unitBox(), m, {0.45f, 0, 0}, {0.95f, 0.04f, 0.30f}, glm::vec3(0.0f), &outer);
    }
    for (int c = 0; c < 3; ++c) {
        float a = 2.1f * static_cast<float>(c);
        k.add("Coconut", smallSphere(), paint({0.36f, 0.24f, 0.12f}), p + glm::vec3(0.16f * std::sin(a), -0.15f, 0.16f * std::cos(a)),
              glm::vec3(0.2f));
    }
}

// Pairs of main and second colour. The callers index it with pick(4), so a change in the number of
// rows needs the same change there.
const glm::vec3 kStripes[][2] = {
    {{0.90f, 0.22f, 0.20f}, {0.97f, 0.97f, 0.95f}},
    {{0.20f, 0.45f, 0.88f}, {0.97f, 0.97f, 0.95f}},
    {{0.98f, 0.78f, 0.18f}, {0.95f, 0.45f, 0.15f}},
    {{0.20f, 0.72f, 0.68f}, {0.97f, 0.97f, 0.95f}},
};

void umbrella(Kit& k) {
    const auto& c = kStripes[k.pick(4)];
    k.add("Pole", stick(), Looks::named("white"), {0, 1.075f, 0}, {0.06f, 2.15f, 0.06f});
    // Must be even for the two colours to alternate all the way round, and must agree with the 45
    // degree turn below.
    const int slices = 8;
    for (int s = 0; s < slices; ++s)
        k.add("Canopy", canopySlice(slices), paint(c[s % 2]), {0, 1.85f, 0}, {1.25f, 1.0f, 1.25f},
              {0, 45.0f * static_cast<float>(s), 0});
    k.add("Finial", smallSphere(), Looks::named("white"), {0, 2.22f, 0}, glm::vec3(0.09f));
}

// The stripes are a little wider than the towel and their tops lie at 0.0325 against 0.03, so the
// faces do not coincide and flicker.
void towel(Kit& k) {
    const auto& c = kStripes[k.pick(4, 1)];
    k.add("Towel", unitBox(), paint(c[0]), {0, 0.015f, 0}, {0.95f, 0.03f, 1.8f});
    for (float z : {-0.55f, 0.0f, 0.55f})
        k.add("Stripe", unitBox(), paint(c[1]), {0, 0.017f, z}, {0.96f, 0.031f, 0.16f});
}

void sandcastle(Kit& k) {
    Material sand = paint({0.90f, 0.76f, 0.50f}), wet = paint({0.80f, 0.65f, 0.42f});
    k.add("Base", unitBox(), wet, {0, 0.2f, 0}, {1.6f, 0.4f, 1.6f});
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.7f, 0.7f}) {
            k.post("Tower", sand, {x, 0, z}, 0.46f, 0.85f);
            k.add("Roof", taper(0.0f, 10), sand, {x, 0.85f, z}, {0.5f, 0.35f, 0.5f});
        }
    // The upper parts are stacked by hand: keep from 0.4 to 1.0, tower to 1.4, roof to 1.75. The
    // pole starts at 1.7, inside the roof's tip, so no gap shows.
    k.add("Keep", unitBox(), sand, {0, 0.7f, 0}, {0.8f, 0.6f, 0.8f});
    k.post("Tower", sand, {0, 1.0f, 0}, 0.42f, 0.4f);
    k.add("Roof", taper(0.0f, 10), sand, {0, 1.4f, 0}, {0.46f, 0.35f, 0.46f});
    k.post("Pole", Looks::named("white"), {0, 1.7f, 0}, 0.025f, 0.45f);
    k.add("Pennant", unitBox(), Looks::named("red"), {0.12f, 2.05f, 0}, {0.22f, 0.13f, 0.015f});
}

void shell(Kit& k) {
    k.add("Shell", unitSphere(), paint({0.98f, 0.78f, 0.72f}), {0, 0.04f, 0}, {0.36f, 0.1f, 0.32f});
    k.add("Shell", taper(0.0f, 7), paint({0.96f, 0.92f, 0.82f}), {0.4f, 0.0f, 0.2f}, {0.16f, 0.22f, 0.16f}, {70, 0, 0});
    k.add("Shell", unitSphere(), paint({0.90f, 0.62f, 0.55f}), {-0.3f, 0.03f, 0.3f}, {0.22f, 0.07f, 0.2f});
}

void lighthouse(Kit& k) {
    k.add("Rocks", lumpSphere(), paint({0.52f, 0.50f, 0.48f}), {0, 0.1f, 0}, {3.2f, 1.0f, 3.0f});
    Material red = Looks::named("red"), white = Looks::named("white");
    float r = 0.95f;
    for (int i = 0; i < 5; ++i) {
        const float top = 0.92f;
        // The taper's base has radius 0.5, hence the scale of 2 * r. Shrinking r by the same
        // factor as the mesh makes each band start where the last ended: 0.95, 0.874, 0.804 and so
        // on.
        k.add("Band", taper(top, 16), i % 2 ? white : red, {0, 0.4f + static_cast<float>(i), 0}, {2 * r, 1.0f, 2 * r});
        r *= top;
    }
    // The five bands end at 5.4, where the gallery begins; the lamp then fills 5.5 to 6.2 and the
    // roof rests on it. A change in the number of bands moves all of these.
    k.add("Gallery", unitCylinder(), Looks::named("dark"), {0, 5.45f, 0}, {1.7f, 0.1f, 1.7f});
    k.add("Lamp", unitCylinder(), glow({1.0f, 0.93f, 0.55f}), {0, 5.85f, 0}, {0.85f, 0.7f, 0.85f});
    k.add("Roof", taper(0.0f, 16), red, {0, 6.2f, 0}, {1.15f, 0.65f, 1.15f});
    k.add("Tip", smallSphere(), Looks::named("dark"), {0, 6.88f, 0}, glm::vec3(0.14f));
}

// A miller's tower with a cap; the sails are a course's moving obstacle, in front of the door.
void windmillhouse(Kit& k) {
    Material walls = paint({0.95f, 0.92f, 0.84f}), cap = paint({0.70f, 0.25f, 0.20f}), wood = paint({0.48f, 0.32f, 0.2f});
    // An eight-sided taper has a corner on the z axis. Half a facet, 22.5 degrees, turns a flat
    // face to -z, where the door and window are set.
    k.add("Tower", taper(0.7f, 8), walls, {0, 0, 0}, {2.2f, 2.6f, 2.2f}, {0, 22.5f, 0});
    k.add("Cap", taper(0.0f, 8), cap, {0, 2.6f, 0}, {1.8f, 1.1f, 1.8f}, {0, 22.5f, 0});
    k.add("Door", unitBox(), wood, {0, 0.45f, -1.02f}, {0.5f, 0.9f, 0.1f}, {-7, 0, 0});
    k.add("Window", unitBox(), Looks::named("blue"), {0, 1.7f, -0.9f}, {0.35f, 0.35f, 0.1f}, {-7, 0, 0});
    k.add("Hub", unitCylinder(), wood, {0, 2.3f, -0.85f}, {0.25f, 0.3f, 0.25f}, {90, 0, 0});
}

void flag(Kit& k) {
    const auto& c = kStripes[k.pick(4, 2)];
    k.post("Pole", Looks::named("white"), {0, 0, 0}, 0.06f, 2.4f);
    // The cloth runs from x 0.03, the surface of the pole, to 0.69.
    k.add("Flag", unitBox(), paint(c[0]), {0.36f, 2.12f, 0}, {0.66f, 0.42f, 0.03f});
    k.add("Knob", smallSphere(), paint({0.95f, 0.80f, 0.25f}), {0, 2.44f, 0}, glm::vec3(0.1f));
}

using Draw = void (*)(Kit&);
// A new kind needs a draw function and a row here; decorKinds() and buildDecor() both read this
// list. The names are matched exactly, including case.
const std::vector<std::pair<std::string, Draw>>& table() {
    static const std::vector<std::pair<std::string, Draw>> kinds = {
        {"tree", tree},         {"pine", pine},
        {"bush", bush},         {"rock", rock},
        {"flowers", flowers},   {"reeds", reeds},
        {"lilypads", lilypads}, {"jetty", jetty},
        {"boat", boat},         {"cactus", cactus},
        {"dune", dune},         {"mesa", mesa},
        {"palm", palm},         {"umbrella", umbrella},
        {"towel", towel},       {"sandcastle", sandcastle},
        {"shell", shell},       {"lighthouse", lighthouse},
        {"windmillhouse", windmillhouse}, {"flag", flag},
    };
    return kinds;
}

}  // namespace

const std::vector<std::string>& decorKinds() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : table()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

// The root is made before the kind is looked up, so an unknown kind still returns a valid, empty
// object along with the warning.
GameObject& buildDecor(World& world, GameObject& parent, const std::string& kind, glm::vec3 at, float size,
                       float yawDegrees) {
    GameObject& root = world.createObject("Decor " + kind, &parent);
    root.transform().setLocalPosition(at);
    root.transform().setLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    // The same scale on all axes keeps the shapes true and lets CourseFootprint read a piece's
    // size from x alone.
    root.transform().setLocalScale(glm::vec3(size));
    for (const auto& [name, draw] : table())
        if (name == kind) {
            // The number depends on the position within the parent only, so changing size or yaw
            // keeps a piece's colours, while moving it may change them.
            Kit kit(world, root, variant(at));
            draw(kit);
            return root;
        }
    Log::warning(str("decoration: unknown kind \"", kind, "\"; nothing drawn"));
    return root;
}

}  // namespace hoyo
