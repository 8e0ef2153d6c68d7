/*
 * Declares a component whose operations each trigger one effect or one clip, so that callers need
 * only an operation's name. Particle operations act directly on their own effect, while sound
 * operations share one player and thus replace each other's clip. The pointer-based hits also
 * share `pos`, which makes their order matter to P_Hit_Boom_S.
 */
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"

namespace icestand {

// A bank of particle effects and clips, one operation each. Its sounds play on the one audio
// player of its own object and ignore the cue registry's mute flag.
class OstrelParticle : public engine::Component {
  ICE_COMPONENT(OstrelParticle, engine::Component)
 public:
  using Clip = const engine::AudioClip*;
  using Effect = engine::Ref<engine::ParticleSystem>;
  static inline engine::Ref<OstrelParticle> Instance;

  // Click_s, Part_s and Celebration_s each draw one entry at random from their own list, so a list
  // needs at least one entry before its operation is called.
  engine::Slots<Clip> clickSound;
  engine::Slots<Clip> particleSounds;
  engine::Slots<Clip> celebrationSounds;
  // Set again by Start to the audio player on this object.
  engine::Ref<engine::AudioSource> Controller;
  Clip light_on = nullptr, light_off = nullptr;
  Clip vo_blowr = nullptr, vo_boom = nullptr, vo_dust_remover = nullptr, vo_paintbrush = nullptr,
       vo_shower = nullptr, vo_spider_boom = nullptr, vo_spounge = nullptr, vo_viper = nullptr,
       vo_pluck_leaves = nullptr, vo_put_strawberry = nullptr;
  // The operations dereference these without a test, so an effect must be wired before its
  // operation is called.
  Effect superb_partticle, gud_1, gud_2, hit, magic_wall, part_thread, Star_1, Star_2, complete,
      fire_cracker_boom_Long, fire_cracker_boom, hit_boom, vfx_thin_star, vfx_thick_star, End_Particle;
  // Last pointer position in world space, kept between calls; TakePointer writes it and Place
  // reads it.
  engine::Vec3 pos;

  void Awake() override;
  void Start() override;

  void P_Random();
  void P_End_Particle() { End_Particle->Play(); }
  void superb_part() { superb_partticle->Play(); }
  void P_Gud_1() { gud_1->Play(); }
  void P_Gud_2() { gud_2->Play(); }
  void P_Hit() { hit->Play(); }
  void P_Hit_Place();
  void P_Magic_Wall() { magic_wall->Play(); }
  void P_Third() { part_thread->Play(); }
  void P_Star_1() { Star_1->Play(); }
  void P_Star_2() { Star_2->Play(); }
  void P_Complete() { complete->Play(); }
  void P_Fire_Cracker_Boom_Long() { fire_cracker_boom_Long->Play(); }
  void P_Fire_Cracker_Boom() { fire_cracker_boom->Play(); }
  // Only repositions `hit_boom` at the stored `pos`; P_Hit_Boom takes a fresh position and plays
  // it as well.
  void P_Hit_Boom_S();
  void P_Hit_Boom();
  void P_V_FX_Thin_Star() { vfx_thin_star->Play(); }
  void P_V_FX_Thick_Star() { vfx_thick_star->Play(); }

  void Click_s();
  void Part_s();
  void Celebration_s();
  void b_light_on() { PlayClip(light_on); }
  void b_light_off() { PlayClip(light_off); }
  // Operation and field names do not always match: v_o_dust_paint_brush plays `vo_paintbrush`, and
  // v_o_spider plays `vo_spider_boom`.
  void v_o_blower() { PlayClip(vo_blowr); }
  void v_o_boom() { PlayClip(vo_boom); }
  void v_o_dust_remover() { PlayClip(vo_dust_remover); }
  void v_o_dust_paint_brush() { PlayClip(vo_paintbrush); }
  void v_o_shower() { PlayClip(vo_shower); }
  void v_o_spider() { PlayClip(vo_spider_boom); }
  void v_o_spounge() { PlayClip(vo_spounge); }
  void v_o_viper() { PlayClip(vo_viper); }
  void v_o_pluck_leaves() { PlayClip(vo_pluck_leaves); }
  void v_o_put_strawberry() { PlayClip(vo_put_strawberry); }
  void StopSound();

  static void Reflect(engine::TypeBuilder<OstrelParticle>& t);

 private:
  // The single path by which the sound operations reach the player.
  void PlayClip(Clip clip);
  void TakePointer();
  void Place(Effect& effect);
};

}  // namespace icestand
