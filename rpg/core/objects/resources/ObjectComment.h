#pragma once
// The "Comment" text that any object may carry as a dynamic value, as the resource lists show
// it beside an item. Null when the object has none.

class CObject;
class CStr;

const CStr* FindObjectComment(CObject& object);
