// Anchors the game library so it always has at least one translation unit.
namespace frostpath { void LinkGame() {} }
