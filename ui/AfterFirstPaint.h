#pragma once

#include <functional>

class QObject;
class QWidget;

// Runs `then` once `widget` has been painted for the first time, after that
// paint pass (its flush included) has ended: for work the first frame does
// not need, so that the window is on screen sooner. `then` runs on the event
// loop, at most once, and never once `context` is gone; an exception from it
// is dropped. A widget that is never shown never runs it.
void AfterFirstPaint(QWidget &widget, QObject &context, std::function<void()> then);
