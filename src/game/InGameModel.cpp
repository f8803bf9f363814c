/*
 * Ties each price to its own level; _disposable and the levels are declared before the prices, so
 * they exist when Derive runs.
 */
#include "game/InGameModel.h"

#include "engine/rx/Derive.h"

InGameModel::InGameModel()
    : _requiredMoneyToAdd(engine::Derive(_addLevel, &InGameModel::PriceToAdd, _disposable)),
      _requiredMoneyToMerge(engine::Derive(_mergeLevel, &InGameModel::PriceToMerge, _disposable)),
      _requiredMoneyToExpand(engine::Derive(_expandLevel, &InGameModel::PriceToExpand, _disposable)) {}
