// Sounds made from recipes, the shapes' geometry, the camera's projection and rays, and the font atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "font_baker/FontBaker.h"
#include "platform/font/FontAtlas.h"
#include "platform/view/CameraView.h"
#include "platform/view/ShapeMesh.h"
#include "platform/view/SoundSynth.h"

namespace ll {
namespace {

// Checks sounds, meshes, the camera and the font atlas by properties that can be measured, not
// against stored output. Pitch is judged by counting sign changes in the samples, and shapes by
// their extents, winding and normals. The camera is checked by projecting a point and sending a
// ray back through it, and by the angles seen at the window's edges. The cases share no state, and
// each builds what it needs.
int zeroCrossings(const std::vector<int16_t>& pcm, size_t from, size_t to) {
  int n = 0;
  // Zero counts as positive, so silence adds nothing: 5, -3, 0, 2 gives two changes. Starting at
  // from + 1 keeps the earlier sample inside the range.
  for (size_t i = from + 1; i < to; ++i) n += (pcm[i - 1] < 0) != (pcm[i] < 0);
  return n;
}

TEST(SoundSynth, PlacesEachVoiceInTimeAtItsPitch) {
  SoundRecipe r;
  r.voices.push_back({"sine", 440, 0, 0.5f, 0.5f, 0, 0, 0.5f});  // starts half a second in
  std::vector<int16_t> pcm = SoundSynth::render(r);
  // The sound lasts until its last voice ends: 0.5 + 0.5 is one second, or kRate samples.
  ASSERT_EQ(pcm.size(), static_cast<size_t>(SoundSynth::kRate));
  EXPECT_TRUE(
      std::all_of(pcm.begin(), pcm.begin() + SoundSynth::kRate / 2, [](int16_t s) { return s == 0; }));
  // 440 Hz crosses zero 880 times a second: 440 in the half second that sounds.
  EXPECT_NEAR(zeroCrossings(pcm, SoundSynth::kRate / 2, pcm.size()), 440, 4);
  int16_t peak = *std::max_element(pcm.begin(), pcm.end());
  // A lone voice keeps its own volume: 0.5 of full scale is about 16384.
  EXPECT_NEAR(peak, 0.5 * 32767, 200);
}

TEST(SoundSynth, GlidesEnvelopesAndKeepsLoudMixesInRange) {
  SoundRecipe glide;
  glide.voices.push_back({"square", 200, 800, 0, 1, 0.1f, 0.2f, 0.4f});
  std::vector<int16_t> pcm = SoundSynth::render(glide);
  const size_t tenth = SoundSynth::kRate / 10;
  // The pitch goes from 200 to 800 Hz in one second. If it rose in a straight line, the second
  // tenth would average 290 Hz, about 58 crossings, and the eighth 650 Hz, about 130.
  EXPECT_LT(zeroCrossings(pcm, tenth, 2 * tenth), zeroCrossings(pcm, 7 * tenth, 8 * tenth)) << "rising pitch";
  // A square wave has the same height throughout each cycle, so single samples, at 10 ms and at
  // half a second, are enough to compare loudness.
  EXPECT_LT(std::abs(pcm[tenth / 10]), std::abs(pcm[5 * tenth])) << "fades in";
  EXPECT_LE(std::abs(pcm.back()), 2) << "fades out to silence";

  SoundRecipe loud;
  // Six saws from 110 to 660 Hz at volume 0.9 could add up to 5.4 times full scale, far beyond
  // what 16 bits hold.
  for (int i = 0; i < 6; ++i)
    loud.voices.push_back({"saw", 110.0f * static_cast<float>(i + 1), 0, 0, 0.3f, 0, 0, 0.9f});
  pcm = SoundSynth::render(loud);
  int16_t peak = 0;
  for (int16_t s : pcm) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
  EXPECT_GT(peak, 0.8 * 32767) << "loud stays loud";
  EXPECT_LE(peak, 32767);
}

TEST(SoundSynth, SurvivesNonsenseRecipes) {
  SoundRecipe r;
  r.voices.push_back({"sine", 440, 0, -1, 0.2f, 0, 0, 1});      // starts before the sound
  r.voices.push_back({"sine", 440, 0, 0, -3, 0, 0, 1});         // negative length
  r.voices.push_back({"sine", 440, 0, 1e9f, 1e9f, 0, 0, 1});    // far too long: capped
  r.voices.push_back({"warble", 440, 0, 0, 0.1f, 0, 0, 0.5f});  // unknown wave: a sine
  std::vector<int16_t> pcm = SoundSynth::render(r);
  // The voice of 1e9 seconds stretches the sound only to the cap, which also bounds the memory it
  // takes.
  EXPECT_EQ(pcm.size(), static_cast<size_t>(SoundSynth::kMaxSeconds * SoundSynth::kRate));
  EXPECT_NE(pcm[100], 0);
}

TEST(ShapeMesh, EveryShapeFillsTheUnitBoxWithOutwardFacets) {
  for (Shape shape : {Shape::Box, Shape::Cylinder, Shape::Sphere, Shape::Cone, Shape::Capsule, Shape::Torus,
                      Shape::Plane, Shape::Rock}) {
    ShapeMesh m = ShapeMesh::build(shape);
    const int name = static_cast<int>(shape);
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    // lo starts high and hi low so that the vertices pull them into place; this works for
    // coordinates between -1 and 1, ample for a unit box about the origin.
    Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
    for (const ShapeVertex& v : m.vertices) {
      Vec3 p{v.position[0], v.position[1], v.position[2]};
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      EXPECT_NEAR(length({v.normal[0], v.normal[1], v.normal[2]}), 1, 1e-4) << name;
    }
    EXPECT_NEAR(hi.x - lo.x, 1, 1e-3) << name;
    EXPECT_NEAR(hi.z - lo.z, 1, 1e-3) << name;
    EXPECT_NEAR(hi.y - lo.y, shape == Shape::Plane ? 0 : 1, 1e-3) << name;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const ShapeVertex& a = m.vertices[m.indices[i]];
      const ShapeVertex& b = m.vertices[m.indices[i + 1]];
      const ShapeVertex& c = m.vertices[m.indices[i + 2]];
      Vec3 pa{a.position[0], a.position[1], a.position[2]}, pb{b.position[0], b.position[1], b.position[2]},
          pc{c.position[0], c.position[1], c.position[2]};
      Vec3 n{a.normal[0], a.normal[1], a.normal[2]};
      // The cross product points to the side from which the corners run anticlockwise: (0,0,0),
      // (1,0,0), (0,1,0) gives +z. A triangle with no area gives 0 and fails too.
      EXPECT_GT(dot(cross(pb - pa, pc - pa), n), 0) << name << ": winding agrees with the normal";
      // The middle of the facet, taken as a direction from the origin, stands for outward. That
      // fails for a torus, whose inner facets face the centre, and for a plane, which has no
      // inside.
      if (shape != Shape::Torus && shape != Shape::Plane) {
        EXPECT_GT(dot(n, (pa + pb + pc) * (1.0f / 3)), 0) << name << ": facing out";
      }
    }
  }
}

// Round shapes shade smoothly: the normal at a vertex is the true surface's, the same for every face
// that shares the point; the rock and the box keep their facets.
TEST(ShapeMesh, RoundShapesAreSmoothAndFacetedOnesAreNot) {
  auto normalAt = [](const ShapeVertex& v) { return Vec3{v.normal[0], v.normal[1], v.normal[2]}; };
  ShapeMesh sphere = ShapeMesh::build(Shape::Sphere);
  for (const ShapeVertex& v : sphere.vertices) {
    Vec3 p{v.position[0], v.position[1], v.position[2]};
    // Both vectors have length 1, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees.
    EXPECT_GT(dot(normalAt(v), p * (1.0f / length(p))), 0.999f) << "sphere normal along its radius";
  }
  ShapeMesh cylinder = ShapeMesh::build(Shape::Cylinder);
  int side = 0;
  // Normals with almost no y belong to the side; those of the flat ends point along y and are
  // passed over.
  for (const ShapeVertex& v : cylinder.vertices)
    if (std::abs(v.normal[1]) < 1e-4f) {
      ++side;
      // This is the cross product in the xz plane, which is zero when the normal and the position
      // lie on one line through the axis.
      EXPECT_NEAR(v.normal[0] * v.position[2] - v.normal[2] * v.position[0], 0, 1e-4f)
          << "side normal radial";
    }
  // Without this count the loop would also pass if it found no side vertices.
  EXPECT_GT(side, 16);

  // Faceted: every triangle's three corners carry the face's own normal.
  for (Shape faceted : {Shape::Box, Shape::Rock}) {
    ShapeMesh m = ShapeMesh::build(faceted);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      Vec3 a = normalAt(m.vertices[m.indices[i]]), b = normalAt(m.vertices[m.indices[i + 1]]);
      EXPECT_GT(dot(a, b), 0.9999f) << static_cast<int>(faceted);
    }
  }
  // Three indices make a triangle; a plain box needs only 12.
  EXPECT_GT(ShapeMesh::build(Shape::Rock).indices.size() / 3, 40u) << "a boulder, not a box";
}

TEST(CameraView, SeesAlongPlusZWithXToTheRightAndRaysThroughWhatItProjects) {
  World world;
  ObjectId cam = world.create("Main Camera");
  world.node(cam).camera = CameraData{};
  world.setLocalPosition(cam, {0, 5, -10});
  world.setLocalRotation(cam, Quat::euler({20, 10, 0}));
  world.refreshActivation(cam);
  ASSERT_EQ(CameraView::findCamera(world), cam);
  CameraView view = CameraView::of(world, cam, 9.0f / 16);

  // A point 30 units along the camera's own +z, turned into world space, has to land in the middle
  // of the screen.
  Vec3 ahead = view.position() + world.worldRotation(cam).rotate({0, 0, 30});
  Vec3 ndc = view.viewProjection().transformPoint(ahead);
  EXPECT_NEAR(ndc.x, 0, 1e-4);
  EXPECT_NEAR(ndc.y, 0, 1e-4);
  EXPECT_GT(ndc.z, -1);
  EXPECT_LT(ndc.z, 1);
  Vec3 right = view.position() + world.worldRotation(cam).rotate({3, 1, 30});
  ndc = view.viewProjection().transformPoint(right);
  EXPECT_GT(ndc.x, 0) << "local +x is on the right of the screen";
  EXPECT_GT(ndc.y, 0);

  Vec3 origin, direction;
  // The projection gives -1 to 1 while ray() takes 0 to 1 across the window, so 0.2 becomes 0.6.
  view.ray(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, origin, direction);
  Vec3 toPoint = right - origin;
  // Taking away the part along the ray leaves the distance from it. This needs a direction of
  // length 1; otherwise a point on the ray would leave a remainder.
  Vec3 off = toPoint - direction * dot(toPoint, direction);
  EXPECT_NEAR(length(off), 0, 1e-3) << "the ray through the projected point meets it";
}

// The sides a window sees grow with its width up to the widest fit, and stay there beyond it: a wider
// window then sees less above and below instead. Upright, narrower than 9:16, the sides stay too.
TEST(CameraView, AWindowWiderThanTheFitKeepsItsSidesAndCropsAboveAndBelow) {
  World world;
  ObjectId cam = world.create("Main Camera");
  world.node(cam).camera = CameraData{};
  world.node(cam).camera->fov = 70;
  world.refreshActivation(cam);
  // The field of view of 70 degrees is the full vertical angle, so the half angle is 35 and t
  // about 0.700.
  const float t = std::tan(35 * kDegToRad), wide = 16.0f / 9;
  struct Case {
    float aspect, widest, sides, height;  // tangents of the half angles seen
  };
  // At 0.45 the sides stay at 0.700 * 9/16 = 0.394 and the height grows to 0.394 / 0.45 = 0.875.
  // At 2.333 the sides stop at 0.700 * 16/9 = 1.245 and the height shrinks to 0.534. A widest fit
  // of 0 means no limit, so the sides reach 1.634.
  for (const Case& c : {Case{9.0f / 16, wide, t * 9 / 16, t},
                        Case{0.45f, wide, t * 9 / 16, t * 0.5625f / 0.45f}, Case{wide, wide, t * wide, t},
                        Case{2.333f, wide, t * wide, t * wide / 2.333f}, Case{2.333f, 0, t * 2.333f, t}}) {
    const CameraView view = CameraView::of(world, cam, c.aspect, c.widest);
    Vec3 origin, right, top;
    view.ray(1, 0.5f, origin, right);
    view.ray(0.5f, 1, origin, top);
    // The camera is not turned, so x over z is the tangent of the angle to the side, whatever the
    // length of the direction.
    EXPECT_NEAR(right.x / right.z, c.sides, 1e-3) << c.aspect << " with " << c.widest;
    EXPECT_NEAR(top.y / top.z, c.height, 1e-3) << c.aspect << " with " << c.widest;
  }
}

TEST(FontAtlas, BakesLatinAndCyrillicAndDecodesUtf8Safely) {
  FontAtlas font;
  ASSERT_EQ(FontBaker::bakeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                FontBaker::defaultCodepoints(), font),
            "");
  const Glyph& a = font.glyph('A');
  EXPECT_GT(a.width, 10);
  EXPECT_GT(a.advance, 20);
  EXPECT_GT(a.u1, a.u0);
  EXPECT_TRUE(font.glyph(0x416).present) << "Cyrillic Zhe";
  // Comparing addresses shows that the lookup falls back to the very glyph of the question mark.
  EXPECT_EQ(&font.glyph(0x4E2D), &font.glyph('?')) << "a character the atlas lacks";
  EXPECT_GT(font.glyph(' ').advance, 0);
  EXPECT_EQ(font.glyph(' ').width, 0);
  EXPECT_NEAR(font.measure("AA"), 2 * a.advance, 1e-3);

  // In the second text 0xD0 0x96 carries the bits 0x10 and 0x16, and 0x10 * 64 + 0x16 is 0x416.
  // The last text is split in two because a hex escape would take the a as another digit.
  struct Case {
    std::string text;
    std::vector<uint32_t> want;
  } cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xD0\x96\xC3\x97", {0x416, 0xD7}},  // Ж, ×
      {"\xE2\x82\xAC", {0x20AC}},           // €
      {"\xD0", {'?'}},                      // cut short
      {"\xFF"
       "a",
       {'?', 'a'}},  // not UTF-8
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // next() moves i past what it read, so the loop has no step of its own. It has to move on for
    // a bad byte as well, or the loop would not end.
    for (size_t i = 0; i < c.text.size();) got.push_back(FontAtlas::next(c.text, i));
    EXPECT_EQ(got, c.want) << c.text;
  }
  FontAtlas missing;
  EXPECT_NE(missing.load("/nonexistent.ttf"), "");
  EXPECT_FALSE(missing.loaded());
}

}  // namespace
}  // namespace ll
