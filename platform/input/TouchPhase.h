/*
 * The stages of one finger's contact, handed to InputSystem::FeedTouch.
 */
#pragma once
enum class TouchPhase { Began, Moved, Ended, Cancelled };
