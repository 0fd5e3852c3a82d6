#include "rpg/core/ObjectComment.h"

// Objects carry no dynamic values yet, so none has a comment.
const CStr* FindObjectComment(CObject&) { return nullptr; }
