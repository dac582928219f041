// Plain-struct views of engine objects (sequences, tracks, keyframes, curves and weak
// references): the object behaves as a struct of class "Object" with a shared prototype.
#pragma once

struct QKObjectBase;

// Makes an engine object a plain struct: extensible, class "Object", the standard property
// hooks and, as prototype, the shared "[[Object]]" struct (made on first use with a
// "toString" and kept among the collector's roots).
void Struct_InitAsObject(QKObjectBase* object);

// Forgets the shared "[[Object]]" struct; the collector's global roots are being released.
void Struct_ReleaseObjectPrototype();
