// The properties of the sequence objects' script views.
#pragma once

class CSequenceView;

// Gives a new view the class name, prototype and accessors of its engine object's class.
void SequenceProperties_Apply(CSequenceView* view);
// The same for curves, channels and points; false for any other object.
bool AnimCurveProperties_Apply(CSequenceView* view);
// The same for evaluation nodes and keyframe stores; false for any other object.
bool SequenceNodeProperties_Apply(CSequenceView* view);
// Drops the shared prototypes at game end: the next run's names get new slots, so its views
// need prototypes made afresh.
void SequenceProperties_ForgetPrototypes();
void AnimCurveProperties_ForgetPrototypes();
void SequenceNodeProperties_ForgetPrototypes();
