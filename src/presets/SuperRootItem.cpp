/*
 * Constructs the root by handing its base two default-constructed arguments.
 */
#include "presets/SuperRootItem.h"

SuperRootItem::SuperRootItem() : MTreeViewItem ({}, {})
{
}
