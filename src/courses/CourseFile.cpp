/*
 * Reads course files: JSON text becomes a complete CourseData or an error message, with no
 * half-read course in between. loadFolder finds and orders the files, load fetches the bytes, and
 * parse turns them into JSON for course, which calls a reader for the entries of its lists. The
 * readers throw Bad at the first wrong value; the list walker puts the entry's number in front,
 * and parse catches it and adds the course's name. Order matters in course: the pieces are read
 * and their extent is bounded before the decor and the closing geometry checks, which ask for the
 * floor height on them.
 */
#include "courses/CourseFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "courses/CourseGeometry.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/json/LocalJson.h"

namespace hoyo {
namespace {

using nlohmann::json;

// Carries a message about the course's content. It is a type of its own so that the list walker
// adds an entry number to these errors alone; other exceptions pass through to parse.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string quoted(const char* key) { return std::string("\"") + key + "\""; }

// The closed range a number must lie in. Every number is read as a double and checked here
// before it becomes a float or an int: a conversion out of range is undefined.
struct Range {
    double lo, hi;
    bool holds(double v) const { return std::isfinite(v) && v >= lo && v <= hi; }
    std::string text() const { return str("from ", lo, " to ", hi); }
};

constexpr Range kPosition{-CourseFile::kMaxCoordinate, CourseFile::kMaxCoordinate};
// The lower limit rules out sizes that are zero or negative.
constexpr Range kObstacleSize{0.01, CourseFile::kMaxObstacleSize};
// Half the longest fairway side, so that a full circle of the largest radius is just as wide as a
// fairway may be.
constexpr Range kRadius{0.0, CourseFile::kMaxFairwaySide / 2};
constexpr Range kDegrees{-360.0, 360.0};

// The error text in colour() spells out the same names and has to be changed together with this
// list.
const char* const kColours[] = {"wood", "stone", "red", "white", "blue", "sand"};

// Only an absent key takes the fallback; a key that holds null or a string is an error. The
// fallback itself is not checked against the range.
float number(const json& j, const char* key, float fallback, Range range) {
    if (!j.contains(key)) return fallback;
    const json& v = j[key];
    if (!v.is_number() || !range.holds(v.get<double>())) throw Bad(quoted(key) + " must be a number " + range.text());
    return static_cast<float>(v.get<double>());
}

float required(const json& j, const char* key, Range range) {
    if (!j.contains(key)) throw Bad(quoted(key) + " is missing");
    // The key is known to be there, so the 0 is never used.
    return number(j, key, 0.0f, range);
}

// Without a fallback the key is required. The value goes through a double, so 3.0 is accepted as 3
// while 3.5 is refused.
int whole(const json& j, const char* key, int lo, int hi, std::optional<int> fallback) {
    if (!j.contains(key)) {
        if (!fallback) throw Bad(quoted(key) + " is missing");
        return *fallback;
    }
    const json& v = j[key];
    // Anything that is not a number becomes NaN, which the finite test below turns down with the
    // same message as a value out of range.
    double d = v.is_number() ? v.get<double>() : std::nan("");
    if (!std::isfinite(d) || d < lo || d > hi || std::floor(d) != d)
        throw Bad(str(quoted(key), " must be a whole number from ", lo, " to ", hi));
    return static_cast<int>(d);
}

std::string text(const json& j, const char* key, const char* fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_string()) throw Bad(quoted(key) + " must be a string");
    return j[key].get<std::string>();
}

bool flag(const json& j, const char* key, bool fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) throw Bad(quoted(key) + " must be true or false");
    return j[key].get<bool>();
}

// Wants exactly N numbers, and the one range applies to all the components.
template <int N>
glm::vec<N, float> vec(const json& j, const char* key, Range range) {
    if (!j.contains(key)) throw Bad(quoted(key) + " is missing");
    const json& a = j[key];
    if (!a.is_array() || a.size() != N) throw Bad(quoted(key) + " must be an array of " + std::to_string(N) + " numbers");
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        const json& x = a[static_cast<std::size_t>(i)];
        if (!x.is_number() || !range.holds(x.get<double>())) throw Bad(quoted(key) + " must hold numbers " + range.text());
        v[i] = static_cast<float>(x.get<double>());
    }
    return v;
}

// An optional list of objects, at most `max` long.
const json& list(const json& j, const char* key, std::size_t max) {
    // Static because a reference to it is returned and has to stay valid after the call.
    static const json empty = json::array();
    if (!j.contains(key)) return empty;
    const json& a = j[key];
    if (!a.is_array()) throw Bad(quoted(key) + " must be a list");
    // Checked before an entry is read, so the limit bounds the reading work as well as the result.
    if (a.size() > max) throw Bad(str(quoted(key), " holds ", a.size(), " entries; at most ", max));
    return a;
}

// Reads each entry of a list; an error names the entry ("obstacle 3: ...").
template <class Read>
void each(const json& entries, const char* what, Read read) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            if (!entries[i].is_object()) throw Bad("it must be an object");
            read(entries[i]);
        } catch (const Bad& bad) {
            // The first bad entry ends the list. Entries read before it are already in the course,
            // but the exception leaves course() too, and the partly filled object goes with it.
            throw Bad(str(what, " ", i + 1, ": ", bad.what()));
        }
    }
}

// The corners may come in any order: from [4, 1] to [0, 3] gives min (0, 1) and max (4, 3). The y
// of these vectors holds the world's z.
void rectangle(const json& j, glm::vec2& min, glm::vec2& max) {
    glm::vec2 a = vec<2>(j, "from", kPosition), b = vec<2>(j, "to", kPosition);
    min = glm::min(a, b);
    max = glm::max(a, b);
    // Measured after the conversion to float, so two corners that differ by less than a float can
    // show count as having no extent.
    if (max.x - min.x <= 0.0f || max.y - min.y <= 0.0f) throw Bad("an area has no extent");
}

CoursePiece piece(const json& j) {
    CoursePiece p;
    // Tested on its own so that a missing type and an unknown one get different messages; the
    // empty fallback below is not reached.
    if (!j.contains("type")) throw Bad("\"type\" is missing");
    std::string kind = text(j, "type", "");
    if (kind == "flat") {
        p.kind = CoursePiece::Kind::Flat;
    } else if (kind == "ramp") {
        p.kind = CoursePiece::Kind::Ramp;
    } else if (kind == "bump") {
        p.kind = CoursePiece::Kind::Bump;
    } else if (kind == "slope") {
        p.kind = CoursePiece::Kind::Slope;
    } else if (kind == "curve") {
        p.kind = CoursePiece::Kind::Curve;
    } else {
        // Cut to 40 bytes to keep the error line short whatever the file holds.
        throw Bad("unknown piece type \"" + kind.substr(0, 40) + "\"");
    }
    // Height, axis and direction are read before the kinds part ways, so a wrong "axis" is an
    // error even on a flat piece, which has no use for it.
    p.y = number(j, "y", 0.0f, kPosition);
    std::string axis = text(j, "axis", "z");
    if (axis != "x" && axis != "z") throw Bad("\"axis\" must be \"x\" or \"z\"");
    p.axis = axis[0];
    p.reverse = flag(j, "reverse", false);
    // A curve has no "from" and "to" and returns before they are read. Its min and max stay zero,
    // so code that needs a curve's extent must work it out from centre and r1.
    if (p.kind == CoursePiece::Kind::Curve) {
        p.centre = vec<2>(j, "centre", kPosition);
        p.r0 = required(j, "r0", kRadius);
        p.r1 = required(j, "r1", kRadius);
        p.a0 = number(j, "a0", 0.0f, {0.0, 360.0});
        // The end may go past 360 so that a sector can cross the zero direction: a0 = 270 with a1
        // = 450 covers the 180 degrees around +z.
        p.a1 = number(j, "a1", 90.0f, {0.0, 720.0});
        if (p.r1 <= p.r0) throw Bad("a curve needs 0 <= r0 < r1");
        if (p.a1 <= p.a0 || p.a1 - p.a0 > 360.0f) throw Bad("a curve needs a0 < a1 <= a0 + 360");
        return p;
    }
    rectangle(j, p.min, p.max);
    if (p.kind == CoursePiece::Kind::Ramp) p.y1 = required(j, "y1", kPosition);
    // The range reaches below zero, so a negative height is accepted as well.
    if (p.kind == CoursePiece::Kind::Bump)
        p.height = required(j, "height", {-CourseFile::kMaxBumpHeight, CourseFile::kMaxBumpHeight});
    if (p.kind == CoursePiece::Kind::Slope)
        p.gradient = vec<2>(j, "gradient", {-CourseFile::kMaxGradient, CourseFile::kMaxGradient});
    return p;
}

std::string colour(const json& j, const char* fallback) {
    // The fallback goes through the same test as a given name, so callers must pass a listed
    // colour.
    std::string c = text(j, "colour", fallback);
    for (const char* known : kColours)
        if (c == known) return c;
    throw Bad("\"colour\" must be wood, stone, red, white, blue or sand");
}

CourseObstacle obstacle(const json& j) {
    CourseObstacle o;
    std::string shape = text(j, "shape", "box");
    if (shape == "box")
        o.shape = CourseObstacle::Shape::Box;
    else if (shape == "cylinder")
        o.shape = CourseObstacle::Shape::Cylinder;
    else if (shape == "bumper")
        o.shape = CourseObstacle::Shape::Bumper;
    else if (shape == "arc")
        o.shape = CourseObstacle::Shape::Arc;
    else if (shape == "tunnel")
        o.shape = CourseObstacle::Shape::Tunnel;
    else
        throw Bad("unknown obstacle shape \"" + shape.substr(0, 40) + "\"; it must be box, cylinder, bumper, arc or tunnel");
    // Set only when the key is there, because an empty value has a meaning of its own: the default
    // of the walls or of a bumper. A bounce of 0 is a real setting and must not be mixed up with
    // it.
    if (j.contains("bounce")) o.bounce = number(j, "bounce", 0.0f, {0.0, CourseFile::kMaxBounce});
    o.colour = colour(j, o.shape == CourseObstacle::Shape::Tunnel ? "stone" : "wood");
    // An arc is placed by centre, radius and angles. It returns before "at", "size" and "yaw",
    // which keep their defaults and are not required.
    if (o.shape == CourseObstacle::Shape::Arc) {
        o.centre = vec<2>(j, "centre", kPosition);
        o.r = required(j, "r", {0.05, CourseFile::kMaxFairwaySide / 2});
        o.a0 = number(j, "a0", 0.0f, {0.0, 360.0});
        o.a1 = number(j, "a1", 90.0f, {0.0, 720.0});
        if (o.a1 <= o.a0 || o.a1 - o.a0 > 360.0f) throw Bad("an arc needs a0 < a1 <= a0 + 360");
        o.y = number(j, "y", 0.0f, kPosition);
        // The member's own initial value serves as the fallback here and in the next line, so the
        // defaults stay in one place, the struct.
        o.height = number(j, "height", o.height, {0.01, CourseFile::kMaxObstacleSize});
        o.thickness = number(j, "thickness", o.thickness, {0.01, CourseFile::kMaxWallThickness});
        // Half the thickness has to stay below the radius, or nothing would be left inside the
        // arc. With the default thickness of 0.12, r must be more than 0.06.
        if (o.thickness >= 2.0f * o.r) throw Bad("an arc's \"thickness\" must be less than twice its \"r\"");
        return o;
    }
    o.position = vec<3>(j, "at", kPosition);
    o.size = vec<3>(j, "size", kObstacleSize);
    o.yaw = number(j, "yaw", 0.0f, kDegrees);
    // Width and height are those of the inside, so they decide whether the ball fits through. The
    // length has no limit beyond the general one for obstacles.
    if (o.shape == CourseObstacle::Shape::Tunnel &&
        (o.size.x < CourseFile::kMinTunnelWidth || o.size.y < CourseFile::kMinTunnelHeight))
        throw Bad(str("a tunnel's \"size\" must leave the ball room: a width of at least ", CourseFile::kMinTunnelWidth,
                      " and a height of at least ", CourseFile::kMinTunnelHeight));
    return o;
}

CourseSurface surface(const json& j) {
    CourseSurface s;
    if (!j.contains("type")) throw Bad("\"type\" is missing");
    std::string type = text(j, "type", "");
    if (type == "sand")
        s.type = CourseSurface::Type::Sand;
    else if (type == "rough")
        s.type = CourseSurface::Type::Rough;
    else if (type == "ice")
        s.type = CourseSurface::Type::Ice;
    else
        throw Bad("unknown surface type \"" + type.substr(0, 40) + "\"; it must be sand, rough or ice");
    rectangle(j, s.min, s.max);
    return s;
}

CourseMover mover(const json& j) {
    CourseMover m;
    if (!j.contains("kind")) throw Bad("\"kind\" is missing");
    std::string kind = text(j, "kind", "");
    if (kind == "spinner")
        m.kind = CourseMover::Kind::Spinner;
    else if (kind == "slider")
        m.kind = CourseMover::Kind::Slider;
    else if (kind == "windmill")
        m.kind = CourseMover::Kind::Windmill;
    else if (kind == "pendulum")
        m.kind = CourseMover::Kind::Pendulum;
    else
        throw Bad("unknown mover kind \"" + kind.substr(0, 40) + "\"; it must be spinner, slider, windmill or pendulum");
    m.position = vec<3>(j, "at", kPosition);
    m.size = vec<3>(j, "size", kObstacleSize);
    m.yaw = number(j, "yaw", 0.0f, kDegrees);
    m.period = number(j, "period", m.period, {-CourseFile::kMaxMoverPeriod, CourseFile::kMaxMoverPeriod});
    // The range above runs from negative to positive and so lets zero and tiny values through;
    // this takes out the middle, for either direction of turning.
    if (std::abs(m.period) < CourseFile::kMinMoverPeriod)
        throw Bad(str("\"period\" must be from ", CourseFile::kMinMoverPeriod, " to ", CourseFile::kMaxMoverPeriod,
                      " seconds (negative turns the other way)"));
    m.phase = number(j, "phase", 0.0f, {0.0, 1.0});
    m.colour = colour(j, "wood");
    // Required for a slider and not looked at for the other kinds.
    if (m.kind == CourseMover::Kind::Slider)
        m.travel = vec<2>(j, "travel", {-CourseFile::kMaxMoverTravel, CourseFile::kMaxMoverTravel});
    if (m.kind == CourseMover::Kind::Windmill) m.blades = whole(j, "blades", 2, 6, 4);
    if (m.kind == CourseMover::Kind::Pendulum) {
        m.length = number(j, "length", m.length, {0.0, CourseFile::kMaxObstacleSize});
        // At 90 degrees the weight comes level with the pivot, which is as high as it may swing.
        m.swing = number(j, "swing", m.swing, {0.0, 90.0});
    }
    return m;
}

// Needs the complete list of pieces, because the position is tested against the whole fairway.
CourseDecor decor(const json& j, const std::vector<CoursePiece>& pieces) {
    CourseDecor d;
    if (!j.contains("kind")) throw Bad("\"kind\" is missing");
    d.kind = text(j, "kind", "");
    const auto& kinds = CourseFile::decorKinds();
    if (std::find(kinds.begin(), kinds.end(), d.kind) == kinds.end()) {
        // Built from the list itself, so a new kind appears in the message without a change here.
        std::string all;
        for (const std::string& k : kinds) all += (all.empty() ? "" : ", ") + k;
        throw Bad("unknown decor kind \"" + d.kind.substr(0, 40) + "\"; it must be one of " + all);
    }
    d.position = vec<3>(j, "at", kPosition);
    d.size = number(j, "size", d.size, {CourseFile::kMinDecorSize, CourseFile::kMaxDecorSize});
    d.yaw = number(j, "yaw", 0.0f, kDegrees);
    // Only the point on x and z is tested. Raising the decoration above the fairway does not make
    // it acceptable, and its size plays no part.
    if (CourseGeometry::heightOn(pieces, {d.position.x, d.position.z}))
        throw Bad("\"at\" must lie off the fairway (decoration is drawn only, the ball would roll through it)");
    return d;
}

// The fairway's bounding rectangle bounds the floor grid, hence the geometry's size.
void checkFairwaySize(const CourseData& c) {
    // The first piece sets the bounds in place of these zeros, so a fairway far from the origin is
    // not measured from there: a single piece from (100, 100) to (110, 120) spans 10 by 20, not
    // 110 by 120.
    glm::vec2 lo(0.0f), hi(0.0f);
    for (std::size_t k = 0; k < c.pieces.size(); ++k) {
        const CoursePiece& p = c.pieces[k];
        // A curve counts with its whole outer circle whatever its angles: a quarter ring with r1 =
        // 5 spans 10 by 10 here.
        bool curve = p.kind == CoursePiece::Kind::Curve;
        glm::vec2 a = curve ? p.centre - glm::vec2(p.r1) : p.min, b = curve ? p.centre + glm::vec2(p.r1) : p.max;
        lo = k == 0 ? a : glm::min(lo, a);
        hi = k == 0 ? b : glm::max(hi, b);
    }
    double w = hi.x - lo.x, d = hi.y - lo.y;
    // The area has a limit of its own, since two sides that are each within bounds can still
    // multiply to a very large grid.
    if (w > CourseFile::kMaxFairwaySide || d > CourseFile::kMaxFairwaySide || w * d > CourseFile::kMaxFairwayArea)
        throw Bad(str("\"pieces\" span ", w, " by ", d, " units; the fairway may be at most ", CourseFile::kMaxFairwaySide,
                      " along a side and ", CourseFile::kMaxFairwayArea, " square units"));
}

CourseData course(const json& j) {
    if (!j.is_object()) throw Bad("the file must hold one JSON object");
    CourseData c;
    // No fallback: a course without a level is refused, as loadFolder tells courses apart by it.
    c.level = whole(j, "level", 1, CourseFile::kLevels, std::nullopt);
    c.name = text(j, "name", "");
    // Counts bytes, so in UTF-8 an accented letter takes two or more of them.
    if (c.name.size() > CourseFile::kMaxNameLength)
        throw Bad(str("\"name\" must be at most ", CourseFile::kMaxNameLength, " bytes long"));
    c.scenery = whole(j, "scenery", 1, CourseFile::kSceneries, 1);
    c.spawn = vec<3>(j, "spawn", kPosition);
    c.hole = vec<3>(j, "hole", kPosition);
    c.wallHeight = number(j, "wallHeight", c.wallHeight, {0.01, CourseFile::kMaxWallHeight});
    c.wallThickness = number(j, "wallThickness", c.wallThickness, {0.01, CourseFile::kMaxWallThickness});
    // list() treats a missing key as an empty list, so the demand for at least one piece has to be
    // made here.
    if (!j.contains("pieces") || !j["pieces"].is_array() || j["pieces"].empty())
        throw Bad("\"pieces\" must list at least one piece");
    each(list(j, "pieces", CourseFile::kMaxPieces), "piece", [&](const json& p) { c.pieces.push_back(piece(p)); });
    // Comes right after the pieces, so that an oversized fairway is refused before the decor and
    // the closing checks work on its geometry.
    checkFairwaySize(c);
    each(list(j, "obstacles", CourseFile::kMaxObstacles), "obstacle",
         [&](const json& o) { c.obstacles.push_back(obstacle(o)); });
    double waterArea = 0.0;
    each(list(j, "water", CourseFile::kMaxWater), "water", [&](const json& w) {
        CourseWater water;
        rectangle(w, water.min, water.max);
        water.y = number(w, "y", water.y, kPosition);
        // Areas are added up one by one and overlaps count twice: two areas of 10 by 5 in the same
        // place make 100.
        waterArea += static_cast<double>(water.max.x - water.min.x) * (water.max.y - water.min.y);
        c.water.push_back(water);
    });
    if (waterArea > CourseFile::kMaxWaterArea)
        throw Bad(str("\"water\" covers ", waterArea, " square units; at most ", CourseFile::kMaxWaterArea, " together"));
    each(list(j, "surfaces", CourseFile::kMaxSurfaces), "surface",
         [&](const json& s) { c.surfaces.push_back(surface(s)); });
    each(list(j, "movers", CourseFile::kMaxMovers), "mover", [&](const json& m) { c.movers.push_back(mover(m)); });
    each(list(j, "decor", CourseFile::kMaxDecor), "decor", [&](const json& d) { c.decor.push_back(decor(d, c.pieces)); });
    // Must be read before the height comparison below, which is given the whole course and whose
    // message offers a drop as one way to settle a difference.
    each(list(j, "drops", CourseFile::kMaxDrops), "drop", [&](const json& e) {
        glm::vec2 a, b;
        rectangle(e, a, b);
        c.drops.emplace_back(a, b);
    });
    each(list(j, "openEdges", CourseFile::kMaxOpenEdges), "open edge", [&](const json& e) {
        glm::vec2 a, b;
        rectangle(e, a, b);
        c.openEdges.emplace_back(a, b);
    });
    // The same tests the geometry builder applies, so that a course the reader accepts
    // builds without problems.
    if (!CourseGeometry::holeClearOfEdge(c))
        throw Bad(str("\"hole\" must lie on the fairway, at least ", CourseGeometry::kHoleBlock * CourseGeometry::kCell,
                      " from its edge"));
    // The spawn needs floor under it but, unlike the hole, no distance from the edge.
    if (!CourseGeometry::heightOn(c.pieces, {c.spawn.x, c.spawn.z})) throw Bad("\"spawn\" must lie on the fairway");
    // The indices count from 0 and are printed from 1, to match the numbers in the other messages:
    // indices 0 and 2 read "pieces 1 and 3".
    if (auto m = CourseGeometry::heightMismatch(c))
        throw Bad(str("pieces ", m->first + 1, " and ", m->second + 1, " do not agree on their height at (", m->at.x, ", ",
                      m->at.y, "): ", m->firstHeight, " against ", m->secondHeight,
                      "; join them with a ramp or list a drop there"));
    return c;
}

}  // namespace

// The names are compared as a whole and with their case. The list is static, so the returned
// reference stays valid after the call.
const std::vector<std::string>& CourseFile::decorKinds() {
    static const std::vector<std::string> kinds = {
        "tree",  "pine",     "bush",   "rock",       "flowers",    "reeds",         "lilypads",
        "jetty", "boat",     "cactus", "dune",       "mesa",       "palm",          "umbrella",
        "towel", "sandcastle", "shell", "lighthouse", "windmillhouse", "flag"};
    return kinds;
}

// The name serves the message only. All standard exceptions are caught, so a syntax error in the
// JSON ends the same way as a wrong value. On success the error string is left as it was.
std::optional<CourseData> CourseFile::parse(const std::string& text, const std::string& name, std::string& error) {
    try {
        return course(parseLocalJson(text, {kMaxBytes, 32}));
    } catch (const std::exception& ex) {
        error = "course " + name + ": " + ex.what();
        return std::nullopt;
    }
}

std::optional<CourseData> CourseFile::load(const std::filesystem::path& file, std::string& error) {
    std::string why;
    // The size limit goes to the read as well as to the parser, and a failed read reports its
    // reason with the path in front.
    std::optional<std::string> text = readRegularFile(file, kMaxBytes, why);
    if (!text) {
        error = "course " + file.string() + ": " + why;
        return std::nullopt;
    }
    return parse(*text, file.string(), error);
}

// A bad file costs only its own course: it is logged and the rest still load. A folder that cannot
// be opened gives an error line and an empty result.
std::vector<CourseData> CourseFile::loadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Stepped with error codes: the folder may change or fail under the iterator, and that
    // is an error line, not an exception out of start-up.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // The files found before the failure are still loaded below.
    if (ec) Log::error(str("the course folder ", folder.string(), " cannot be read: ", ec.message()));
    // A directory is listed in no set order; sorting makes the result, and the winner among files
    // with the same level, repeatable. The order is by path, not by level: P10.json comes before
    // P2.json.
    std::sort(files.begin(), files.end());
    std::vector<CourseData> courses;
    std::map<int, std::filesystem::path> levels;
    for (const std::filesystem::path& file : files) {
        // load reads regular files only, so a named pipe or a folder called P9.json is an
        // error line here instead of a start-up that waits forever.
        std::string error;
        std::optional<CourseData> course = load(file, error);
        if (!course) {
            Log::error(error);
            continue;
        }
        // The first file in sorted order keeps the level: if a.json and b.json both give level 3,
        // b.json is reported and dropped. A level is claimed only after a successful load, so a
        // broken file does not block a good one.
        auto [at, fresh] = levels.emplace(course->level, file);
        if (!fresh) {
            Log::error(str("course ", file.string(), ": \"level\" ", course->level, " is already given by ",
                           at->second.string()));
            continue;
        }
        courses.push_back(std::move(*course));
    }
    return courses;
}

}  // namespace hoyo
