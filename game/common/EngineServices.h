#pragma once
// The one way the game reaches the engine's systems. Each is null while no
// engine exists (a test that builds part of the game alone); they never create
// one. The game's states always run inside the engine; what may run without it
// (the hazards' sounds) checks.
namespace ENGINE {
class AudioSystem;
class ComponentManager;
class EntityManager;
class GraphicManager;
class PhysicSystem;
}  // namespace ENGINE

namespace GAME {

ENGINE::AudioSystem* Audio();
ENGINE::GraphicManager* Graphics();
ENGINE::PhysicSystem* Physics();
ENGINE::EntityManager* Entities();
ENGINE::ComponentManager* Components();

}  // namespace GAME
