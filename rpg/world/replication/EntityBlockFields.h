#pragma once
// The fields by which entities travel to clients in a network game, and the five block readers
// that make an entity of each form on the client.
//
// Positions travel relative to a view origin: the writer subtracts the top-left of the view of
// the player it writes for and the reader adds the integer view position of the map it draws;
// the view code sets the origin before it writes or reads a view. x travels as a ranged value in
// [-680, 1320] and y in [-260, 740] (positions beyond are clamped to the edges); the rendering
// height as 16 bits. Angles travel as one byte of 2pi / 255 steps.
//
// Forms: the entity's complete form (the part's creation data, model, position, height, sequence
// and an optional hue remap) and its simple form (model and position of a still entity); the
// animated entity's complete form (the entity's complete fields, the facing byte and the frame
// byte where the sequence has more than one rotation or frame, the opacity and the render
// effects) and its simple forms (position with height, facing and frame), one for entities that
// stand still and one for those that move.
//
// The entity a block makes lies on no map, so where a block replaces a one-frame sequence of an
// entity that does not stand still, the client's current map is asked to draw that place again,
// as a sequence change on a map asks its own map (`SetSequenceIndexRead`). Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CBlockReader;
class CEntityBase;
class CMessageBlock;

// The origin that positions are written and read against.
void  SetNetworkViewOrigin(const POINT& origin);
POINT GetNetworkViewOrigin();

std::uint8_t AngleToByte(float angle);
float        ByteToAngle(std::uint8_t value);

// Model, x and y, and with `withHeight` the rendering height. x, y and the height are the
// entity's own plus those of each entity above it (where it is drawn).
void WriteEntityPositionFields(CMessageBlock& block, const CEntityBase& entity, bool withHeight);
void ReadEntityPositionFields(CMessageBlock& block, CEntityBase& entity, bool withHeight);

// The entity's complete form without a block start.
void WriteEntityCompleteFields(CMessageBlock& block, const CEntityBase& entity);
void ReadEntityCompleteFields(CMessageBlock& block, CEntityBase& entity);

// Sets the sequence index that a block names, asking the client's current map (when it has its
// terrain) to draw the entity's place again first when the sequence it replaces has one frame
// and the entity lacks "Debug/Stationary".
void SetSequenceIndexRead(CEntityBase& entity, std::int32_t index);

// The forms the animated entity's network reader reads: set by its block readers for the one
// read and back to complete after it.
enum class AnimatedBlockForm { Complete, SimpleMoving, SimpleStationary };
AnimatedBlockForm GetAnimatedReadingForm();

// The readers of the entity and animated entity blocks, for the program-wide reader registry.
constexpr std::uint32_t kEntityBlockReaderCount = 5;
CBlockReader* const* GetEntityBlockReaders();
CBlockReader&        GetAnimatedBlockReader(AnimatedBlockForm form);
// The entity's readers of its complete and its simple form.
CBlockReader&        GetEntityBlockReader(bool simple);
