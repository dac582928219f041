// The properties of the sequence objects' script views.
#pragma once

class CSequenceView;

// Gives a new view the class name, prototype and accessors of its engine object's class.
void SequenceProperties_Apply(CSequenceView* view);
// The same for curves, channels and points; false for any other object.
bool AnimCurveProperties_Apply(CSequenceView* view);
