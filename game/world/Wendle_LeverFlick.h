#pragma once
// How the player works a lever: by moving through its touch edges. A lever at rotation 0 is worked by
// horizontal movement, one turned about a quarter turn by vertical movement (down counts as left, up as
// right). Standing still against it does nothing.

class ObjectClass;
class PlayerClass;

enum class Flick { kNone, kLeft, kRight };

// Only while the player touches the lever's edges with id 3; nothing without a player.
Flick FlickOf(const ObjectClass& lever, const PlayerClass* player);
