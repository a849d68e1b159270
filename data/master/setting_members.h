// Hand-written members of master Setting, included inside the class body: the server tunables.
// Every read looks the key up and parses its text again; nothing is cached.

 public:
  // The value parsed as a decimal int32 (white space and a sign allowed), else defaultValue.
  int32_t GetInt(const std::string& name, int32_t defaultValue) const;
  // The value parsed as a decimal float, else defaultValue.
  float GetFloat(const std::string& name, float defaultValue) const;
  // The value as stored (also when empty), else defaultValue when the key is missing.
  std::string GetString(const std::string& name, std::string defaultValue) const;

  int32_t EnemyHpScale() const { return GetInt("enemy_hp_scale", 1000); }
  int32_t EnemyAtkScale() const { return GetInt("enemy_atk_scale", 1000); }
  int32_t EnemyDefScale() const { return GetInt("enemy_def_scale", 1000); }
  int32_t BattleCriticalRate() const { return GetInt("battle_critical_rate", 50); }
  int32_t BattleCriticalLukRate() const { return GetInt("battle_critical_luk_rate", 15); }
  int32_t BattleCriticalDamageRate() const { return GetInt("battle_critical_damage_rate", 1500); }
  int32_t BattleBaseHitRate() const { return GetInt("battle_base_hit_rate", 200); }
  int32_t BattleMinimumDamage() const { return GetInt("battle_minimum_damage", 1); }
  int32_t BattleResistRate() const { return GetInt("battle_resist_rate", 900); }
  int32_t BattleWeakRate() const { return GetInt("battle_weak_rate", 1200); }
  int32_t BattleAttributeRate() const { return GetInt("battle_attribute_rate", 100); }
  // Growth coefficients are stored in thousandths.
  double AdmiralGrowthVeryEarlyCoeff() const { return GetInt("admiral_growth_very_early_coeff", 1140) / 1000.0; }
  double AdmiralGrowthEarlyCoeff() const { return GetInt("admiral_growth_early_coeff", 1070) / 1000.0; }
  double AdmiralGrowthLateCoeff() const { return GetInt("admiral_growth_late_coeff", 1070) / 1000.0; }
  double AdmiralGrowthVeryLateCoeff() const { return GetInt("admiral_growth_very_late_coeff", 1140) / 1000.0; }
  double BattlearkGrowthVeryEarlyCoeff() const { return GetInt("battleark_growth_very_early_coeff", 1140) / 1000.0; }
  double BattlearkGrowthEarlyCoeff() const { return GetInt("battleark_growth_early_coeff", 1070) / 1000.0; }
  double BattlearkGrowthLateCoeff() const { return GetInt("battleark_growth_late_coeff", 1070) / 1000.0; }
  double BattlearkGrowthVeryLateCoeff() const { return GetInt("battleark_growth_very_late_coeff", 1140) / 1000.0; }
