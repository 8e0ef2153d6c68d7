/*
 * Plays particle effects and audio clips on request, some fixed and some drawn at random. Effects
 * placed at the pointer go through TakePointer, which stores the world point in `pos`, then Place,
 * which moves the effect there, and then Play. Every clip goes through PlayClip and so through the
 * single player in `Controller`, which Start looks up; sound operations therefore rely on Start
 * having run or on `Controller` having been set beforehand.
 */
#include "game/cues/OstrelParticle.h"

#include "engine/input/Input.h"
#include "engine/core/Required.h"
#include "engine/view/Camera.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

namespace icestand {

ICE_REGISTER(OstrelParticle)

void OstrelParticle::Reflect(engine::TypeBuilder<OstrelParticle>& t) {
  using O = OstrelParticle;
  // The quoted names are independent of the C++ identifiers: renaming a member does not change the
  // name it is registered under.
  t.Field("clickSound", &O::clickSound).Field("particleSounds", &O::particleSounds)
      .Field("celebrationSounds", &O::celebrationSounds).Field("Controller", &O::Controller)
      .Field("light_on", &O::light_on).Field("light_off", &O::light_off)
      .Field("vo_blowr", &O::vo_blowr).Field("vo_boom", &O::vo_boom).Field("vo_dust_remover", &O::vo_dust_remover)
      .Field("vo_paintbrush", &O::vo_paintbrush).Field("vo_shower", &O::vo_shower)
      .Field("vo_spider_boom", &O::vo_spider_boom).Field("vo_spounge", &O::vo_spounge)
      .Field("vo_viper", &O::vo_viper).Field("vo_pluck_leaves", &O::vo_pluck_leaves)
      .Field("vo_put_strawberry", &O::vo_put_strawberry)
      .Field("superb_partticle", &O::superb_partticle).Field("gud_1", &O::gud_1).Field("gud_2", &O::gud_2)
      .Field("hit", &O::hit).Field("magic_wall", &O::magic_wall).Field("part_thread", &O::part_thread)
      .Field("Star_1", &O::Star_1).Field("Star_2", &O::Star_2).Field("complete", &O::complete)
      .Field("fire_cracker_boom_Long", &O::fire_cracker_boom_Long).Field("fire_cracker_boom", &O::fire_cracker_boom)
      .Field("hit_boom", &O::hit_boom).Field("vfx_thin_star", &O::vfx_thin_star)
      .Field("vfx_thick_star", &O::vfx_thick_star).Field("End_Particle", &O::End_Particle).Field("pos", &O::pos);
  // Operations registered here can be reached by their string names. The helpers PlayClip,
  // TakePointer and Place are left out, so they stay internal steps.
  t.Op("P_Random", &O::P_Random).Op("P_End_Particle", &O::P_End_Particle).Op("superb_part", &O::superb_part)
      .Op("P_Gud_1", &O::P_Gud_1).Op("P_Gud_2", &O::P_Gud_2).Op("P_Hit", &O::P_Hit)
      .Op("P_Hit_Place", &O::P_Hit_Place).Op("P_Magic_Wall", &O::P_Magic_Wall).Op("P_Third", &O::P_Third)
      .Op("P_Star_1", &O::P_Star_1).Op("P_Star_2", &O::P_Star_2).Op("P_Complete", &O::P_Complete)
      .Op("P_Fire_Cracker_Boom_Long", &O::P_Fire_Cracker_Boom_Long)
      .Op("P_Fire_Cracker_Boom", &O::P_Fire_Cracker_Boom).Op("P_Hit_Boom_S", &O::P_Hit_Boom_S)
      .Op("P_Hit_Boom", &O::P_Hit_Boom).Op("P_V_FX_Thin_Star", &O::P_V_FX_Thin_Star)
      .Op("P_V_FX_Thick_Star", &O::P_V_FX_Thick_Star);
  t.Op("Click_s", &O::Click_s).Op("Part_s", &O::Part_s).Op("Celebration_s", &O::Celebration_s)
      .Op("b_light_on", &O::b_light_on).Op("b_light_off", &O::b_light_off).Op("v_o_blower", &O::v_o_blower)
      .Op("v_o_boom", &O::v_o_boom).Op("v_o_dust_remover", &O::v_o_dust_remover)
      .Op("v_o_dust_paint_brush", &O::v_o_dust_paint_brush).Op("v_o_shower", &O::v_o_shower)
      .Op("v_o_spider", &O::v_o_spider).Op("v_o_spounge", &O::v_o_spounge).Op("v_o_viper", &O::v_o_viper)
      .Op("v_o_pluck_leaves", &O::v_o_pluck_leaves).Op("v_o_put_strawberry", &O::v_o_put_strawberry)
      .Op("StopSound", &O::StopSound);
}

void OstrelParticle::Awake() {
  // The first object to wake keeps the slot; a later one neither replaces it nor removes itself,
  // and still works through direct references.
  if (!Instance) Instance = this;
}

// Overwrites whatever was set in `Controller` earlier with the player found on this same object.
void OstrelParticle::Start() { Controller = GetComponent<engine::AudioSource>(); }

void OstrelParticle::P_Random() {
  // One draw picks one of five effects: a 2 plays `superb_partticle`, for example, and a value
  // outside 0 to 3 falls to `End_Particle`.
  switch (engine::Random::Range(0, 5)) {
    case 0: Star_1->Play(); break;
    case 1: Star_2->Play(); break;
    case 2: superb_partticle->Play(); break;
    case 3: hit->Play(); break;
    default: End_Particle->Play(); break;
  }
}

// pos = the pointer's world point at screen depth 0.
void OstrelParticle::TakePointer() {
  engine::Vec2 screen = engine::Input::pointerPosition();
  pos = engine::Required(engine::Camera::main(), "the main camera").ScreenToWorldPoint({screen.x, screen.y, 0});
}

// Takes only x and y from `pos` and forces z to 0, so the depth that the camera conversion returns
// never moves an effect off that plane.
void OstrelParticle::Place(Effect& effect) { effect->gameObject()->SetPosition({pos.x, pos.y, 0}); }

// The pointer is read first because Place uses the stored `pos`; placing before playing makes the
// effect start at the new spot.
void OstrelParticle::P_Hit_Place() {
  TakePointer();
  Place(hit);
  hit->Play();
}

// Moves the effect without playing it and without reading the pointer. It reuses the `pos` left by
// the last P_Hit_Place or P_Hit_Boom, so after a hit at (2, 1) the boom is put at (2, 1, 0)
// wherever the pointer is now.
void OstrelParticle::P_Hit_Boom_S() { Place(hit_boom); }

void OstrelParticle::P_Hit_Boom() {
  TakePointer();
  Place(hit_boom);
  hit_boom->Play();
}

// The clip is assigned before Play because the player starts whichever clip it holds at that
// moment.
void OstrelParticle::PlayClip(Clip clip) {
  Controller->clip = clip;
  Controller->Play();
}

void OstrelParticle::Click_s() {
  // The draw is kept in a variable so that the logged name and the clip played are the same one; a
  // second draw could differ.
  int index = engine::Random::Range(0, static_cast<int>(clickSound.size()));
  engine::Log::Info(engine::Required(clickSound[index], "the click clip").name);
  PlayClip(clickSound[index]);
}

void OstrelParticle::Part_s() {
  PlayClip(particleSounds[engine::Random::Range(0, static_cast<int>(particleSounds.size()))]);
}

void OstrelParticle::Celebration_s() {
  PlayClip(celebrationSounds[engine::Random::Range(0, static_cast<int>(celebrationSounds.size()))]);
}

void OstrelParticle::StopSound() {
  Controller->Stop();
  // With the clip cleared, the player holds nothing to restart until PlayClip assigns the next
  // one.
  Controller->clip = nullptr;
}

}  // namespace icestand
